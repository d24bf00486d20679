// File version
1

// The camera's collision volume: one box round its body and lens.
// Number of components
1

// Component
cam-volume.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
