// File version
1

// The 24 x 24 floor of the first room: one leaf, as a floor of tiles had every pixel along its
// seams shaded twice, once for the tile on each side.
// Number of components
1

// Component
floor.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
