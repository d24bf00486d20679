// File version
1

// The marker over what the player points at: an orange arrow bobbing up and down once a
// second.
// Moving solid
golf-flag-arrow.attr
// Orientation of the moving solid: x, y, z, rotations x, y, z
0
0
0
0
0
0
// Function
shm_move
// x: period, period offset, multiplier, offset (a period of 0 leaves x alone)
0
0
0
0
// y: period, period offset, multiplier, offset
1
0
0.25
0.5
// z: period, period offset, multiplier, offset
0
0
0
0
