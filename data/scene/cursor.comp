// File version
1

// The cursor of the text-entry screens.
// Number of components
1

// Component
cursor.leaf
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0
