// File version
1

// Two panes of glass side by side at the right of the yard, in front of the far wall.
// Number of components
2

// Component
glass-pane.attr
// Translation x, y, z
4
0
-7
// Rotation x, y, z
0
0
0

// Component
glass-pane.attr
// Translation x, y, z
6.5
0
-7
// Rotation x, y, z
0
0
0
