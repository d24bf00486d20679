// File version
1

// The pencil lying in the yard, rocking gently up and down every two seconds so that it is
// seen.
// Moving solid
pencil.leaf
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
2
0
0.1
0.1
// z: period, period offset, multiplier, offset
0
0
0
0
