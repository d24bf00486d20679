// File version
1

// Nine patches: the 24 x 24 floor of the first room.
// Number of components
9

// Component
floor-patch.comp
// Translation x, y, z
-8
0
-8
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
0
0
-8
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
8
0
-8
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
-8
0
0
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
8
0
0
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
-8
0
8
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
0
0
8
// Rotation x, y, z
0
0
0

// Component
floor-patch.comp
// Translation x, y, z
8
0
8
// Rotation x, y, z
0
0
0
