// File version
1

// A sign on a post, its board facing +z.
// Number of components
3

// Component
sign-post.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0

// Component
sign-board.leaf
// Translation x, y, z
0
1.9
0.14
// Rotation x, y, z
0
0
0

// Component
sign-face.attr
// Translation x, y, z
0
1.9
0.19
// Rotation x, y, z
0
0
0
