// File version
1

// The first room: the floor and four walls facing inward, a step to climb and a block to
// walk round, a sliding gate, a flower bed, a sign, a lamp and a pond.
// Number of components
12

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

// A gate that slides shut in front of the far wall
gate.move
// Translation x, y, z
0
0
-9
// Rotation x, y, z
0
0
0

// A flower bed whose colour pulses
flower-bed.attr
// Translation x, y, z
-8
0
0
// Rotation x, y, z
0
0
0

// A sign whose pattern turns
sign.comp
// Translation x, y, z
8
0
5
// Rotation x, y, z
0
0
0

// A lamp on a shiny post
lamp.comp
// Translation x, y, z
-6
0
8
// Rotation x, y, z
0
0
0

// A see-through pond just above the floor; last, so that what lies under it is drawn first
pond.attr
// Translation x, y, z
0
0.03
5
// Rotation x, y, z
0
0
0
