// File version
1

// The first room: the floor and four walls facing inward.
// Number of components
5

// Component
floor.comp
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0

// Component
wall.leaf
// Translation x, y, z
0
0
-12
// Rotation x, y, z
0
0
0

// Component
wall.leaf
// Translation x, y, z
0
0
12
// Rotation x, y, z
0
180
0

// Component
wall.leaf
// Translation x, y, z
-12
0
0
// Rotation x, y, z
0
90
0

// Component
wall.leaf
// Translation x, y, z
12
0
0
// Rotation x, y, z
0
-90
0
