// File version
1

// The crate the avatar can carry: one wooden box, 1 x 1 x 1, on the floor round its centre.
// Number of components
1

// Component
crate.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
