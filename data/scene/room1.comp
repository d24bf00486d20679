// File version
1

// The first room: the floor and four walls facing inward, a step to climb and a block to
// walk round.
// Number of components
7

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

// Component
step.leaf
// Translation x, y, z
-4
0
-5
// Rotation x, y, z
0
0
0

// Component
block.leaf
// Translation x, y, z
7
0
-1
// Rotation x, y, z
0
30
0
