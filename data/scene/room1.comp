// File version
1

// The yard: the floor and four walls facing inward, a step to climb and a block to walk round,
// billboards by the pond, a sliding gate, a flower bed, a sign, a lamp, a pond, the doorway
// to the hall and the game's name in coloured letters above the far wall. The sky is the zoo's
// own, drawn by the play view.
// Number of components
22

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

// The land round it, as far as the camera sees.
// Component
land-yard.leaf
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

// Paw prints by the pond.
// Component
pet-trail.bill
// Translation x, y, z
-6
0.15
1
// Rotation x, y, z
0
0
0

// Component
pet-trail.bill
// Translation x, y, z
-5.6
0.15
1.5
// Rotation x, y, z
0
0
0

// Component
pet-trail.bill
// Translation x, y, z
-5.2
0.15
1.1
// Rotation x, y, z
0
0
0

// Bubbles floating over the pond.
// Component
pet-floater.bill
// Translation x, y, z
-6.5
0.6
-2
// Rotation x, y, z
0
0
0

// Component
pet-floater.bill
// Translation x, y, z
-5.5
0.9
-2.6
// Rotation x, y, z
0
0
0

// Component
pet-floater.bill
// Translation x, y, z
-6
1.2
-1.4
// Rotation x, y, z
0
0
0

// A gate that slides shut in front of the far wall.
// Component
gate.move
// Translation x, y, z
0
0
-9
// Rotation x, y, z
0
0
0

// A flower bed whose colour pulses.
// Component
flower-bed.attr
// Translation x, y, z
-9
0
5
// Rotation x, y, z
0
0
0

// A sign whose pattern turns; see-through while it hides the avatar.
// Component
sign-fade.attr
// Translation x, y, z
8
0
5
// Rotation x, y, z
0
0
0

// A lamp on a shiny post.
// Component
lamp.comp
// Translation x, y, z
-6
0
8
// Rotation x, y, z
0
0
0

// The pond's bank, which keeps walkers off its water.
// Component
pond-bank.leaf
// Translation x, y, z
0
0
8.5
// Rotation x, y, z
0
0
0

// A see-through pond just above the floor; last, so that what lies under it is drawn first.
// Component
pond.attr
// Translation x, y, z
0
0.03
8.5
// Rotation x, y, z
0
0
0

// Component
doorway.leaf
// Translation x, y, z
-8
0
-11.97
// Rotation x, y, z
0
0
0

// The game's name, centred above the far wall; see-through while it hides the avatar.
// Component
title-sign-fade.attr
// Translation x, y, z
0
3.3
-11.9
// Rotation x, y, z
0
0
0
