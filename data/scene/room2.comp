// File version
1

// The hall: a wooden floor, four plastered walls facing inward and a doorway in the far wall, where
// the play camera, which looks at the far wall, shows it.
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
doorway.leaf
// Translation x, y, z
0
0
-7.97
// Rotation x, y, z
0
0
0
