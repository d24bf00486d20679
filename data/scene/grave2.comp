// File version
1

// The pointed gravestone an eaten pet leaves.
// Number of components
1

// Component
grave2.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
