// File version
1

// The organ's collision volume: one box round its cabinet and pipes.
// Number of components
1

// Component
organ-volume.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
