// File version
1

// The demo's den: a small wooden room, 16 x 16, with a lamp in its far left corner.
// Number of components
7

// Component
floor-hall.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0

// The land round it, as far as the camera sees.
// Component
land-hall.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0

// Component
hall-wall.leaf
// Translation x, y, z
0
0
-8
// Rotation x, y, z
0
0
0

// Component
hall-wall.leaf
// Translation x, y, z
0
0
8
// Rotation x, y, z
0
180
0

// Component
hall-wall.leaf
// Translation x, y, z
-8
0
0
// Rotation x, y, z
0
90
0

// Component
hall-wall.leaf
// Translation x, y, z
8
0
0
// Rotation x, y, z
0
-90
0

// Component
lamp.comp
// Translation x, y, z
-6
0
-6
// Rotation x, y, z
0
0
0
