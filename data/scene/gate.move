// File version
1

// A gate that slides shut once: from 4 units to the left into its place in 3 seconds,
// ticking on the way and landing with a thud and a shake. Where it lands is where the room
// draws it and where it blocks the way.
// Moving solid
gate.leaf
// Orientation of the moving solid: x, y, z, rotations x, y, z
0
0
0
0
0
0
// Function
blocker
// Before: x, y, z, rotations x, y, z
-4
0
0
0
0
0
// After: x, y, z, rotations x, y, z
0
0
0
0
0
0
// Duration in seconds
3
