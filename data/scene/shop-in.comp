// File version
1

// Yelva's shop: a wooden floor and high plastered walls behind and beside the counter; the
// camera looks in from the open front.
// Number of components
13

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
hall-wall.leaf
// Translation x, y, z
0
3
-8
// Rotation x, y, z
0
0
0

// Component
hall-wall.leaf
// Translation x, y, z
-8
3
0
// Rotation x, y, z
0
90
0

// Component
hall-wall.leaf
// Translation x, y, z
8
3
0
// Rotation x, y, z
0
-90
0

// Component
hall-wall.leaf
// Translation x, y, z
0
6
-8
// Rotation x, y, z
0
0
0

// Component
hall-wall.leaf
// Translation x, y, z
-8
6
0
// Rotation x, y, z
0
90
0

// Component
hall-wall.leaf
// Translation x, y, z
8
6
0
// Rotation x, y, z
0
-90
0

// Component
hall-wall.leaf
// Translation x, y, z
0
9
-8
// Rotation x, y, z
0
0
0

// Component
hall-wall.leaf
// Translation x, y, z
-8
9
0
// Rotation x, y, z
0
90
0

// Component
hall-wall.leaf
// Translation x, y, z
8
9
0
// Rotation x, y, z
0
-90
0
