// File version
1

// A lamp: a shiny post with a glowing bulb on top.
// Number of components
2

// Component
lamp-post.attr
// Translation x, y, z
0
0
0
// Rotation x, y, z
0
0
0

// Component
lamp-bulb.attr
// Translation x, y, z
0
2.7
0
// Rotation x, y, z
0
0
0
