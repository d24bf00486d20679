// File version
1

// The night sky: stars on dark blue, round the viewer.
// Number of components
1

// Component
nightbox.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
