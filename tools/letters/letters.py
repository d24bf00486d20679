#!/usr/bin/python3
"""Builds the 3-D letters of the title texts: for each character a composite "_c_.comp" of one
visible leaf of blocks (a capital drawn on a grid of 7 rows) and one invisible leaf that only
sets the letter's advance; each leaf in text form and in the binary form that loads first. A letter lies in the x-z plane with its top toward -z and its face
toward +y, its leaves at zero placement spanning x from 0 to the advance, so that a rotation of
90 degrees about x stands it up facing a camera that looks along -z.
The title word "_vnx_.comp" is one larger leaf of the same blocks in the game's orange, its
letters centred on x = 0, lying the same way (the title screen stands it up itself).
The yard's sign "title-sign.comp" is the game's name in these letters, stood up and centred on
x = 0, each letter under a colour decorator of the next colour of the sign's cycle.
Usage: letters.py OUTPUT_DIR, or letters.py --list to print the names it writes."""

import os
import struct
import sys

CELL = 0.1       # side of one grid cell
DEPTH = 0.12     # how far the face stands out of the x-z plane (toward +y)
GAP = 1          # empty cells after each letter
SPACE = 0.5      # advance of a space
TEXTURE = "wh8.bmp"  # plain white: the colour decorators tint it
TITLE_WORD = "tovu"
TITLE_CELL = 0.25
TITLE_TEXTURE = "orange8.bmp"
SIGN_TEXT = "Tovu Critterden"
# The cycle of the game's coloured 3-D texts; a sign starts at its second colour.
SIGN_COLOURS = [(1, 0, 0), (1, 1, 0), (0, 1, 1), (0, 1, 0), (0, 0, 1), (1, 0.5, 0), (1, 0.5, 1)]

# Capitals, seven rows each; '#' is a block. Each glyph is as wide as its longest row.
GLYPHS = {
    "a": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "b": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "c": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "d": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "e": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "f": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "g": [".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."],
    "h": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "i": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "j": ["..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."],
    "k": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "l": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "m": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "n": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    "o": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "p": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "r": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "s": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "t": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "u": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "v": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "w": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "x": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": [".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", "..#..", "..#..", "..#.."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    "!": ["#", "#", "#", "#", "#", ".", "#"],
    "-": ["....", "....", "....", "####", "....", "....", "...."],
    ".": ["..", "..", "..", "..", "..", "##", "##"],
}


def fmt(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def face(corners, normal):
    """Two triangles of a rectangle, wound counter-clockwise seen from the side the normal points to."""
    a, b, c, d = corners
    ux, uy, uz = (b[i] - a[i] for i in range(3))
    vx, vy, vz = (c[i] - a[i] for i in range(3))
    cross = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
    if sum(cross[i] * normal[i] for i in range(3)) < 0:
        a, b, c, d = a, d, c, b
    return [(a, b, c), (a, c, d)]


def block(x0, x1, z0, z1, depth=DEPTH):
    """A bar on the grid: its face (+y) and four sides; the back, never seen, is left out."""
    y0, y1 = 0.0, depth
    return (face([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0))
            + face([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1))
            + face([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], (0, 0, -1))
            + face([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], (-1, 0, 0))
            + face([(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)], (1, 0, 0)))


def glyph_triangles(rows, cell=CELL, x_offset=0.0):
    """One bar for each run of blocks in a row; row 0 is the top, at -z."""
    triangles = []
    height = len(rows)
    depth = DEPTH * cell / CELL
    for r, row in enumerate(rows):
        z0 = -(height - r) * cell
        z1 = z0 + cell
        c = 0
        while c < len(row):
            if row[c] != "#":
                c += 1
                continue
            start = c
            while c < len(row) and row[c] == "#":
                c += 1
            triangles += block(x_offset + start * cell, x_offset + c * cell, z0, z1, depth)
    return triangles


def title_word_triangles():
    """The title word's glyphs side by side with one empty cell between them, centred on x = 0."""
    widths = [max(len(row) for row in GLYPHS[c]) for c in TITLE_WORD]
    cells = sum(widths) + GAP * (len(widths) - 1)
    x = -cells * TITLE_CELL / 2
    triangles = []
    for character, width in zip(TITLE_WORD, widths):
        triangles += glyph_triangles(GLYPHS[character], TITLE_CELL, x)
        x += (width + GAP) * TITLE_CELL
    return triangles


def leaf_values(comment, triangles, visible, texture=TEXTURE):
    """The leaf's values in file order: ("c", comment) lines only the text form has, ("i", int),
    ("f", float) and ("s", string)."""
    values = [("c", "File version"), ("i", 12), ("c", comment), ("c", "Texture method: regular"), ("i", 1),
              ("c", "Texture"), ("s", texture), ("c", "Alpha flag"), ("i", 0), ("c", "Normal flag: flat"),
              ("i", 2), ("c", "Number of triangles"), ("i", len(triangles))]
    for i, triangle in enumerate(triangles):
        values.append(("c", "Triangle %d" % i))
        for (x, y, z) in triangle:
            values += [("f", x), ("f", y), ("f", z), ("f", x), ("f", -z)]
    values += [("c", "Solid"), ("i", 1), ("c", "Visible"), ("i", 1 if visible else 0)]
    return values


def leaf_text(values):
    lines = []
    for kind, value in values:
        lines.append("// " + value if kind == "c" else fmt(value) if kind == "f" else str(value))
    return ("\n".join(lines) + "\n").encode()


def leaf_binary(values):
    """The binary form the leaf loader tries first: the same values, numbers as 4-byte
    little-endian words, strings NUL-terminated, no comments. Floats are the text's values."""
    out = b""
    for kind, value in values:
        if kind == "i":
            out += struct.pack("<i", value)
        elif kind == "f":
            out += struct.pack("<f", float(fmt(value)))
        elif kind == "s":
            out += value.encode() + b"\0"
    return out


def leaf_files(name, comment, triangles, visible, texture=TEXTURE):
    values = leaf_values(comment, triangles, visible, texture)
    return [(name, leaf_text(values)), (name + "b", leaf_binary(values))]


def advance_triangles(width):
    """A flat strip under the letter from x = 0 to its advance; it is never drawn."""
    return face([(0.0, 0.0, -CELL), (width, 0.0, -CELL), (width, 0.0, 0.0), (0.0, 0.0, 0.0)], (0, 1, 0))


def comp_text(comment, children):
    """children: component names at zero placement, or (name, x, x rotation) pairs."""
    lines = ["// File version", "1", "", "// " + comment, "// Number of components", str(len(children))]
    for child in children:
        name, x, turn = (child, 0, 0) if isinstance(child, str) else child
        lines += ["", "// Component", name, "// Translation x, y, z", fmt(x), "0", "0",
                  "// Rotation x, y, z", fmt(turn), "0", "0"]
    return ("\n".join(lines) + "\n").encode()


def colour_text(comment, colour, child):
    lines = ["// File version", "12", "", "// " + comment, "// Attribute", "colour", "// Red, green, blue, alpha"]
    lines += [fmt(value) for value in colour + (1,)]
    lines += ["// Component", child]
    return ("\n".join(lines) + "\n").encode()


def sign_files():
    """The sign and one colour decorator for each of its letters. A letter advances by its width
    with the gap after it (a "1" by a quarter more), a space by its own advance and a character
    without a letter by 1, as the game's texts do."""
    out = []
    letters = []
    advance = 0.0
    for character in SIGN_TEXT.lower():
        if character == " ":
            width = SPACE
        elif character in GLYPHS:
            width = (max(len(row) for row in GLYPHS[character]) + GAP) * CELL
            width *= 1.25 if character == "1" else 1
        else:
            advance += 1
            continue
        colour = SIGN_COLOURS[(len(letters) + 1) % len(SIGN_COLOURS)]
        name = "title-sign-%d.attr" % len(letters)
        out.append((name, colour_text("The sign's letter %s" % character.upper(), colour,
                                      "_%s_.comp" % file_key(character))))
        letters.append((name, advance))
        advance += width
    children = [(name, x - advance / 2, 90) for name, x in letters]
    out.append(("title-sign.comp", comp_text("The sign with the game's name: " + SIGN_TEXT, children)))
    return out


def file_key(character):
    return "space" if character == " " else character


def advance_name(cells):
    return "letter-advance-%d.leaf" % cells


def files():
    """Name and text of every file, in a fixed order."""
    out = []
    advances = set()
    for character, rows in GLYPHS.items():
        width = max(len(row) for row in rows)
        key = file_key(character)
        glyph = "letter-%s.leaf" % ("dot" if key == "." else "bang" if key == "!" else "dash" if key == "-" else key)
        out += leaf_files(glyph, "The blocks of the capital " + character.upper(), glyph_triangles(rows), True)
        advances.add(width + GAP)
        out.append(("_%s_.comp" % key, comp_text("The letter " + character.upper(), [glyph, advance_name(width + GAP)])))
    for cells in sorted(advances):
        out += leaf_files(advance_name(cells), "The advance of a letter %d cells wide" % (cells - GAP),
                          advance_triangles(cells * CELL), False)
    out += leaf_files("letter-space.leaf", "The advance of a space", advance_triangles(SPACE), False)
    out.append(("_space_.comp", comp_text("A space", ["letter-space.leaf"])))
    out += leaf_files("title-word.leaf", "The title word " + TITLE_WORD.upper(), title_word_triangles(), True,
                      TITLE_TEXTURE)
    out.append(("_vnx_.comp", comp_text("The title word " + TITLE_WORD.upper(), ["title-word.leaf"])))
    return out + sign_files()


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: letters.py OUTPUT_DIR | --list")
    if argv[1] == "--list":
        print(";".join(name for name, _ in files()))
        return
    os.makedirs(argv[1], exist_ok=True)
    for name, text in files():
        with open(os.path.join(argv[1], name), "wb") as out:
            out.write(text)


if __name__ == "__main__":
    main(sys.argv)
