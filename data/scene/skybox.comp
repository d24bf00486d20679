// File version
1

// The day sky: clouds on blue, round the viewer.
// Number of components
1

// Component
skybox.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
