// File version
1

// The camera the avatar finds in the yard: a chrome body with a black lens at its front.
// Number of components
2

// Component
cam-body.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0

// Component
cam-lens.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
