#!/usr/bin/python3
"""Builds the zoo's props as text scene files: the fruit tree's trunk and its canopy under three
leaf colours, and the four kinds of fruit.
Usage: props.py OUTPUT_DIR, or props.py --list to print the names it writes.

Every shape is a closed surface of revolution about the y axis ("lathe"), standing on y = 0 round
its origin. A profile runs in the (radius, height) half-plane from the bottom of the axis round
the outline to its top, so the outside lies to its right; each triangle is wound counter-clockwise
seen from there, as the engine draws front faces."""

import math
import os
import sys

SIDES = 12


def fmt(value):
    """A number as the engine's text files hold it: short, and the same on every run."""
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def lathe(profile, v_scale):
    """The triangles of the profile turned about y, each vertex (x, y, z, u, v)."""
    triangles = []
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        # The outward normal of the profile's segment, in the half-plane.
        nr, ny = y1 - y0, -(r1 - r0)
        for i in range(SIDES):
            a0, a1 = 2 * math.pi * i / SIDES, 2 * math.pi * (i + 1) / SIDES

            def vertex(r, y, a, u):
                return (r * math.cos(a), y, r * math.sin(a), u, y * v_scale)

            quad = (vertex(r0, y0, a0, i / SIDES), vertex(r0, y0, a1, (i + 1) / SIDES),
                    vertex(r1, y1, a1, (i + 1) / SIDES), vertex(r1, y1, a0, i / SIDES))
            mid = (a0 + a1) / 2
            outward = (nr * math.cos(mid), ny, nr * math.sin(mid))
            for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                e1 = [tri[1][k] - tri[0][k] for k in range(3)]
                e2 = [tri[2][k] - tri[0][k] for k in range(3)]
                n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
                if sum(c * c for c in n) < 1e-12:
                    continue
                if sum(n[k] * outward[k] for k in range(3)) < 0:
                    tri = (tri[0], tri[2], tri[1])
                triangles.append(tri)
    return triangles


def leaf_file(description, texture, triangles, solid, smooth):
    lines = ["// File version", "12", "", "// " + description, "// Texture method: regular", "1",
             "// Texture", texture, "// Alpha flag", "0",
             "// Normal flag: " + ("smooth" if smooth else "flat"), "1" if smooth else "2",
             "// Number of triangles", str(len(triangles))]
    for number, tri in enumerate(triangles):
        lines.append("")
        lines.append("// Triangle %d" % number)
        for vertex in tri:
            lines.extend(fmt(v) for v in vertex)
    lines += ["", "// Solid", "1" if solid else "0", "// Visible", "1"]
    return "\n".join(lines) + "\n"


def comp_file(description, children):
    lines = ["// File version", "1", "", "// " + description, "// Number of components", str(len(children))]
    for name, place in children:
        lines += ["", "// Component", name, "// Translation x, y, z"] + [fmt(v) for v in place[:3]]
        lines += ["// Rotation x, y, z"] + [fmt(v) for v in place[3:]]
    return "\n".join(lines) + "\n"


def colour_file(description, rgba, component):
    lines = ["// File version", "12", "", "// " + description, "// Attribute", "colour",
             "// Red, green, blue, alpha"] + [fmt(v) for v in rgba] + ["// Component", component]
    return "\n".join(lines) + "\n"


HERE = (0, 0, 0, 0, 0, 0)

# The trunk: about 10 high, narrowing from the root.
TRUNK = [(0, 0), (0.45, 0), (0.35, 2.5), (0.22, 9.5), (0, 10.2)]
# Two tiers of foliage: the lower one reaches out over the fruit, which hang at height 1.0 and
# 1.5 either side of the trunk.
CANOPY = [(0, 1.6), (2.4, 1.6), (1.1, 5.2), (1.9, 5.2), (0, 10.6)]
FRUIT_RADIUS = 0.3
FRUIT = [(FRUIT_RADIUS * math.sin(math.pi * k / 8), FRUIT_RADIUS * (1 - math.cos(math.pi * k / 8)))
         for k in range(9)]

LEAF_COLOURS = (("red", (1.0, 0.45, 0.4, 1.0)), ("yellow", (1.0, 0.9, 0.35, 1.0)), ("blue", (0.5, 0.65, 1.0, 1.0)))
FRUIT_COLOURS = ((1.0, 0.25, 0.2, 1.0), (1.0, 0.7, 0.15, 1.0), (0.6, 0.3, 0.85, 1.0), (0.45, 0.9, 0.3, 1.0))


def files():
    out = {
        "wq-trunk.leaf": leaf_file("A tree's trunk, about 10 high.", "bark.bmp", lathe(TRUNK, 0.5), True, True),
        "wq-tree.comp": comp_file("The fruit tree's trunk; its leaves are drawn by the room's sort scene.",
                                  [("wq-trunk.leaf", HERE)]),
        "wq-canopy.leaf": leaf_file("The tree's foliage, two tiers over the trunk; nothing bumps into it.",
                                    "leaf.bmp", lathe(CANOPY, 0.25), False, True),
        "wq-canopy.comp": comp_file("The foliage, for the leaf colours to tint.", [("wq-canopy.leaf", HERE)]),
        "fruit.leaf": leaf_file("A round fruit of radius %s standing on y = 0." % fmt(FRUIT_RADIUS), "fruit.bmp",
                                lathe(FRUIT, 1.0), True, True),
    }
    for name, rgba in LEAF_COLOURS:
        out["wq-tree-leaves-%s.attr" % name] = colour_file("The tree's foliage in %s." % name, rgba, "wq-canopy.comp")
    for number, rgba in enumerate(FRUIT_COLOURS, start=1):
        out["fruit%d.attr" % number] = colour_file("The colour of fruit %d." % number, rgba, "fruit.leaf")
        out["fruit%d.comp" % number] = comp_file("Fruit %d: what trees of food type %d hang." % (number, number - 1),
                                                 [("fruit%d.attr" % number, HERE)])
    return out


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: props.py OUTPUT_DIR | --list")
    if argv[1] == "--list":
        print(";".join(sorted(files())))
        return
    os.makedirs(argv[1], exist_ok=True)
    for name, text in sorted(files().items()):
        with open(os.path.join(argv[1], name), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main(sys.argv)
