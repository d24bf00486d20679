#!/usr/bin/python3
"""Builds the zoo's props as text scene files: the fruit tree's trunk and its canopy under three
leaf colours, the four kinds of fruit, a stone block, a ramp, two rocks, a fence and a gate
with its lock, a fence and a gate too high to step onto, the shop's door in its frame, the
flower that lies all over the zoo, and the land round the rooms.
Usage: props.py OUTPUT_DIR, or props.py --list to print the names it writes.

Most shapes are closed surfaces of revolution about the y axis ("lathes"), standing on y = 0
round their origin. A profile runs in the (radius, height) half-plane from the bottom of the axis round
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


def area(tri):
    e1 = [tri[1][k] - tri[0][k] for k in range(3)]
    e2 = [tri[2][k] - tri[0][k] for k in range(3)]
    n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
    return math.sqrt(sum(c * c for c in n)) / 2


def lathe(profile, v_scale, sides=SIDES):
    """The triangles of the profile turned about y in that many sides, each vertex (x, y, z, u, v)."""
    triangles = []
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        # The outward normal of the profile's segment, in the half-plane.
        nr, ny = y1 - y0, -(r1 - r0)
        for i in range(sides):
            a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides

            def vertex(r, y, a, u):
                return (r * math.cos(a), y, r * math.sin(a), u, y * v_scale)

            quad = (vertex(r0, y0, a0, i / sides), vertex(r0, y0, a1, (i + 1) / sides),
                    vertex(r1, y1, a1, (i + 1) / sides), vertex(r1, y1, a0, i / sides))
            mid = (a0 + a1) / 2
            outward = (nr * math.cos(mid), ny, nr * math.sin(mid))
            for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                if area(tri) > 1e-9:
                    triangles.append(facing(tri, outward))
    return triangles


def facing(tri, outward):
    """The triangle wound counter-clockwise seen from the outward side."""
    e1 = [tri[1][k] - tri[0][k] for k in range(3)]
    e2 = [tri[2][k] - tri[0][k] for k in range(3)]
    n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
    return tri if sum(n[k] * outward[k] for k in range(3)) >= 0 else (tri[0], tri[2], tri[1])


def faces(corners, polygons, centre):
    """Flat faces, each a list of corner indexes, split into fans and turned away from the centre;
    texture coordinates from the corners' x and z, or y where a face stands upright."""
    triangles = []
    for polygon in polygons:
        points = [corners[i] for i in polygon]
        mid = [sum(p[k] for p in points) / len(points) for k in range(3)]
        outward = [mid[k] - centre[k] for k in range(3)]
        upright = abs(outward[1]) < max(abs(outward[0]), abs(outward[2]))
        uv = [(p[0] + p[2], p[1]) if upright else (p[0], p[2]) for p in points]
        vertices = [tuple(p) + tuple(t) for p, t in zip(points, uv)]
        for j in range(1, len(vertices) - 1):
            triangles.append(facing((vertices[0], vertices[j], vertices[j + 1]), outward))
    return triangles


def leaf_file(description, texture, triangles, solid, smooth, alpha=None):
    lines = ["// File version", "12", "", "// " + description, "// Texture method: regular", "1",
             "// Texture", texture, "// Alpha flag", "1" if alpha else "0"]
    if alpha:
        lines += ["// Alpha texture", alpha]
    lines += [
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


# A small house of two storeys, each 3 x 3 and 2.5 high round its centre on y = 0, its walls
# 0.15 thick: the ground storey's front (+z) has a door 1.2 wide and 2 high; the upper storey
# stands on a floor and under a flat roof. The inside is the room within the walls.
HOUSE_HALF = 1.5
HOUSE_WALL = 0.15
HOUSE_HIGH = 2.5
HOUSE_DOOR_HALF = 0.6
HOUSE_DOOR_HIGH = 2.0


def box(x0, x1, y0, y1, z0, z1):
    """The corners of a box in CUBE_FACES' order."""
    return [(x, y, z) for y in (y0, y1) for z in (z0, z1) for x in (x0, x1)]


def house_walls(door):
    h, t, high = HOUSE_HALF, HOUSE_WALL, HOUSE_HIGH
    walls = box_faces(box(-h, h, 0, high, -h, -h + t)) + box_faces(box(-h, -h + t, 0, high, -h + t, h - t))
    walls += box_faces(box(h - t, h, 0, high, -h + t, h - t))
    if door:
        d = HOUSE_DOOR_HALF
        walls += box_faces(box(-h, -d, 0, high, h - t, h)) + box_faces(box(d, h, 0, high, h - t, h))
        walls += box_faces(box(-d, d, HOUSE_DOOR_HIGH, high, h - t, h))
    else:
        walls += box_faces(box(-h, h, 0, high, h - t, h))
    return walls


def house_files():
    h, t, high = HOUSE_HALF, HOUSE_WALL, HOUSE_HIGH
    slab = 0.15
    out = {}
    out["house-ground.leaf"] = leaf_file("A house's ground storey: four walls, a door in the front.", "wh64.bmp",
                                         house_walls(True), True, False)
    out["house-upper.leaf"] = leaf_file("A house's upper storey: four walls on a floor under a roof.", "wh64.bmp",
                                        house_walls(False) + box_faces(box(-h, h, 0, slab, -h, h)), True, False)
    roof = box(-h - 0.1, h + 0.1, high, high + slab, -h - 0.1, h + 0.1)
    out["house-roof.leaf"] = leaf_file("A house's flat roof.", "stone.bmp", box_faces(roof), True, False)
    # Solid, as only solid leaves give bounds; it is never drawn, nor met.
    out["house-inside.leaf"] = leaf_file("The room within a storey's walls; its bounds only are used.", "wh64.bmp",
                                         box_faces(box(-h + t, h - t, 0, high, -h + t, h - t)), True, False)
    out["house-ground.comp"] = comp_file("A house's ground storey.", [("house-ground.leaf", HERE)])
    out["house-upper.comp"] = comp_file("A house's upper storey with its roof.",
                                        [("house-upper.leaf", HERE), ("house-roof.leaf", HERE)])
    out["house-inside.comp"] = comp_file("The inside of a storey of a house.", [("house-inside.leaf", HERE)])
    return out


HERE = (0, 0, 0, 0, 0, 0)

# The trunk: about 10 high, narrowing from the root.
TRUNK = [(0, 0), (0.45, 0), (0.35, 2.5), (0.22, 9.5), (0, 10.2)]
# Two tiers of foliage: the lower one reaches out over the fruit, which hang at height 1.0 and
# 1.5 either side of the trunk.
CANOPY = [(0, 1.6), (2.4, 1.6), (1.1, 5.2), (1.9, 5.2), (0, 10.6)]
FRUIT_RADIUS = 0.3
FRUIT = [(FRUIT_RADIUS * math.sin(math.pi * k / 8), FRUIT_RADIUS * (1 - math.cos(math.pi * k / 8)))
         for k in range(9)]

# A block of stone, 1 x 1 x 1 round its centre on y = 0.
CUBE = [(x, y, z) for y in (0, 1) for z in (-0.5, 0.5) for x in (-0.5, 0.5)]
CUBE_FACES = [(0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)]
# The ramp: 1 wide, 2 long, rising from the ground at z = -1 to 1 high at z = 1; its slope is
# gentle enough to count as ground, so the avatar walks up it.
WEDGE = [(-0.5, 0, -1), (0.5, 0, -1), (-0.5, 0, 1), (0.5, 0, 1), (-0.5, 1, 1), (0.5, 1, 1)]
WEDGE_FACES = [(0, 1, 3, 2), (0, 1, 5, 4), (2, 3, 5, 4), (0, 2, 4), (1, 3, 5)]
# Two rocks: low, lumpy lathes of few sides.
ROCKS = ([(0, 0), (0.55, 0), (0.5, 0.3), (0.3, 0.55), (0, 0.6)], [(0, 0), (0.4, 0), (0.42, 0.4), (0.2, 0.75), (0, 0.8)])

# A flower lying flat on the ground, its picture filling the square from above.
FLOWER_HALF = 0.3
FLOWER = [(-FLOWER_HALF, 0, -FLOWER_HALF, 0, 1), (-FLOWER_HALF, 0, FLOWER_HALF, 0, 0),
          (FLOWER_HALF, 0, FLOWER_HALF, 1, 0), (FLOWER_HALF, 0, -FLOWER_HALF, 1, 1)]
FLOWER_TRIANGLES = [facing((FLOWER[0], FLOWER[1], FLOWER[2]), (0, 1, 0)),
                    facing((FLOWER[0], FLOWER[2], FLOWER[3]), (0, 1, 0))]

# Fencing: a board 1 long, 0.8 high and 0.1 thin round its centre; the gate's door is such a
# board running along +x from its hinge, which stands at the gate's left end.
def board(x0, x1, y0, y1, half_depth):
    return [(x, y, z) for y in (y0, y1) for z in (-half_depth, half_depth) for x in (x0, x1)]


FENCE = board(-0.5, 0.5, 0, 0.8, 0.05)
# A pen's fence, too high for anything walking to step onto it (a step finds ground within 1
# above the feet), as the dinosaur's pen needs.
PEN_FENCE = board(-0.5, 0.5, 0, 1.8, 0.05)
DOOR = board(0, 1, 0.05, 0.8, 0.04)
PEN_DOOR = board(0, 1, 0.05, 1.8, 0.04)
LOCK = board(-0.1, 0.1, 0.3, 0.55, 0.1)
# The shop's door in the hall's far wall: a frame of two posts and a lintel round a shut door,
# standing on y = 0 with the wall's face at z = -0.15 behind it.
SHOP_DOOR_FRAME = [board(-1.0, -0.8, 0, 2.5, 0.15), board(0.8, 1.0, 0, 2.5, 0.15), board(-0.8, 0.8, 2.3, 2.5, 0.15)]
SHOP_DOOR = board(-0.8, 0.8, 0, 2.3, 0.05)


def box_faces(corners):
    centre = [(min(c[k] for c in corners) + max(c[k] for c in corners)) / 2 for k in range(3)]
    return faces(corners, CUBE_FACES, centre)

LEAF_COLOURS = (("red", (1.0, 0.45, 0.4, 1.0)), ("yellow", (1.0, 0.9, 0.35, 1.0)), ("blue", (0.5, 0.65, 1.0, 1.0)))
FRUIT_COLOURS = ((1.0, 0.25, 0.2, 1.0), (1.0, 0.7, 0.15, 1.0), (0.6, 0.3, 0.85, 1.0), (0.45, 0.9, 0.3, 1.0))


def gate_files(name, door, height, description):
    """A gate's door 1 long along +x from its hinge, the hinge its first child at the gate's left
    end, as a gate's swing needs."""
    return {
        name + "-door.leaf": leaf_file("A gate's door 1 long and %s high along +x from its hinge." % fmt(height),
                                       "bark.bmp", faces(door, CUBE_FACES, (0.5, height / 2, 0)), True, False),
        name + "-hinge.comp": comp_file("The gate's hinge: its first child is the door it turns.",
                                        [(name + "-door.leaf", HERE)]),
        name + ".comp": comp_file("%s: the hinge at its left end." % description, [(name + "-hinge.comp", (-0.5, 0, 0, 0, 0, 0))]),
    }


# The land round the rooms, as far as the play camera sees: grass on the floor's level, a ring
# round a room's floor of that half side, which it does not overlap. Nothing stands on it: the
# rooms' walls keep everyone in.
LAND_REACH = 80
LAND_TILE = 4


def land_ring(inner):
    """The eight squares of a 3 x 3 grid round the floor's, so that every edge they share, with
    each other and with the floor, has the same ends on both sides and leaves no crack."""
    breaks = (-LAND_REACH, -inner, inner, LAND_REACH)
    triangles = []
    for i in range(3):
        for j in range(3):
            if i == 1 and j == 1:
                continue
            x0, x1, z0, z1 = breaks[i], breaks[i + 1], breaks[j], breaks[j + 1]
            corner = [(x, 0, z, x / LAND_TILE, z / LAND_TILE) for x, z in ((x0, z0), (x0, z1), (x1, z1), (x1, z0))]
            triangles += [(corner[0], corner[1], corner[2]), (corner[0], corner[2], corner[3])]
    return triangles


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
    out["stone-block.leaf"] = leaf_file("A stone block, 1 x 1 x 1, standing on y = 0 round its centre.", "stone.bmp",
                                        faces(CUBE, CUBE_FACES, (0, 0.5, 0)), True, False)
    out["stone-block.comp"] = comp_file("A stone block to carry and build with.", [("stone-block.leaf", HERE)])
    out["ramp.leaf"] = leaf_file("A ramp 1 wide and 2 long, 1 high at its back.", "stone.bmp",
                                 faces(WEDGE, WEDGE_FACES, (0, 0.3, 0.3)), True, False)
    out["ramp.comp"] = comp_file("A ramp to walk up.", [("ramp.leaf", HERE)])
    for number, profile in enumerate(ROCKS, start=1):
        out["rock%d.leaf" % number] = leaf_file("Rock %d." % number, "stone.bmp", lathe(profile, 1.0, 7), True, False)
        out["rock%d.comp" % number] = comp_file("Rock %d, to carry and position." % number, [("rock%d.leaf" % number, HERE)])
    out["fence.leaf"] = leaf_file("A fence board 1 long and 0.8 high.", "bark.bmp",
                                  faces(FENCE, CUBE_FACES, (0, 0.4, 0)), True, False)
    out["fence.comp"] = comp_file("A piece of fence.", [("fence.leaf", HERE)])
    out["pen-fence.leaf"] = leaf_file("A pen's fence board 1 long and 1.8 high.", "bark.bmp",
                                      faces(PEN_FENCE, CUBE_FACES, (0, 0.9, 0)), True, False)
    out["pen-fence.comp"] = comp_file("A piece of a pen's fence, too high to step onto.", [("pen-fence.leaf", HERE)])
    out.update(gate_files("pet-gate", DOOR, 0.8, "A gate"))
    out.update(gate_files("pen-gate", PEN_DOOR, 1.8, "A gate too high to step onto"))
    out["pet-gate-lock.leaf"] = leaf_file("A lock over the gate's middle.", "stone.bmp",
                                          faces(LOCK, CUBE_FACES, (0, 0.425, 0)), True, False)
    out["pet-gate-lock.comp"] = comp_file("The lock a locked gate shows.", [("pet-gate-lock.leaf", HERE)])
    out["pet-flower.leaf"] = leaf_file("A flower lying on the ground; nothing bumps into it.", "pet-flower.bmp",
                                       FLOWER_TRIANGLES, False, False, "pet-flower-a.bmp")
    out["shop-door-frame.leaf"] = leaf_file("The shop door's frame: two posts and a lintel.", "bark.bmp",
                                            [t for box in SHOP_DOOR_FRAME for t in box_faces(box)], True, False)
    out["shop-door-panel.leaf"] = leaf_file("The shop's shut door, 1.6 wide and 2.3 high.", "wood.bmp",
                                            box_faces(SHOP_DOOR), True, False)
    out["shop-door.comp"] = comp_file("The shop's door in its frame, as the hall's doorway shows it.",
                                      [("shop-door-frame.leaf", HERE), ("shop-door-panel.leaf", HERE)])
    for name, rgba in LEAF_COLOURS:
        out["wq-tree-leaves-%s.attr" % name] = colour_file("The tree's foliage in %s." % name, rgba, "wq-canopy.comp")
    for number, rgba in enumerate(FRUIT_COLOURS, start=1):
        out["fruit%d.attr" % number] = colour_file("The colour of fruit %d." % number, rgba, "fruit.leaf")
        out["fruit%d.comp" % number] = comp_file("Fruit %d: what trees of food type %d hang." % (number, number - 1),
                                                 [("fruit%d.attr" % number, HERE)])
    for name, inner in (("land-yard.leaf", 12), ("land-hall.leaf", 8)):
        out[name] = leaf_file("The grass round a room whose floor reaches %d from its middle, out to %d." % (inner, LAND_REACH),
                              "grass.bmp", land_ring(inner), False, False)
    out.update(house_files())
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
