// File version
1

// Four tiles: an 8 x 8 patch of floor.
// Number of components
4

// Component
floor-tile.leaf
// Translation x, y, z
-2
0
-2
// Rotation x, y, z
0
0
0

// Component
floor-tile.leaf
// Translation x, y, z
2
0
-2
// Rotation x, y, z
0
0
0

// Component
floor-tile.leaf
// Translation x, y, z
-2
0
2
// Rotation x, y, z
0
0
0

// Component
floor-tile.leaf
// Translation x, y, z
2
0
2
// Rotation x, y, z
0
0
0
