#!/usr/bin/python3
"""Renders the bitmap fonts from DejaVu: for each face a white sheet of 16 x 16 glyph cells (character
code 0 in the top-left cell, Latin-1 order), its alpha sheet with the glyph coverage, and the widths
file of the 256 advances in pixels. Usage: fonts.py OUTPUT_DIR, or fonts.py --list."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import tovubmp  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
CELLS = 16

# file-name stem, face file, cell side in pixels
FACES = [
    ("font-cheri", "DejaVuSans-Bold.ttf", 32),
    ("font-tooltip", "DejaVuSans.ttf", 16),
]


def printable(code):
    return 32 <= code < 127 or code >= 160


def render(face_file, cell):
    font = ImageFont.truetype(DEJAVU + face_file, round(cell * 0.75))
    baseline = round(cell * 0.78)
    # A cell's outermost pixels stay empty: a glyph drawn from its cell, filtered or from a smaller
    # mipmap, then never shows a sliver of its neighbour's (a descender above a letter).
    margin = max(1, cell // 16)
    sheet = Image.new("L", (cell * CELLS, cell * CELLS), 0)
    widths = []
    for code in range(256):
        if not printable(code):
            widths.append(0)
            continue
        ch = bytes([code]).decode("latin-1")
        glyph = Image.new("L", (cell, cell), 0)
        left = font.getbbox(ch, anchor="ls")[0]
        # A glyph that reaches left of its pen would lose that part to the cell edge.
        ImageDraw.Draw(glyph).text((max(0, -left) + margin, baseline), ch, font=font, fill=255, anchor="ls")
        ImageDraw.Draw(glyph).rectangle([0, 0, cell - 1, cell - 1], outline=0, width=margin)
        sheet.paste(glyph, ((code % CELLS) * cell, (code // CELLS) * cell))
        widths.append(min(cell, round(font.getlength(ch))))
    return sheet, widths


def widths_text(stem, widths):
    lines = ["// Character advances of %s in pixels of its sheet: code=width" % stem, stem]
    lines += ["%d=%d" % (code, width) for code, width in enumerate(widths)]
    return "\n".join(lines) + "\n"


def outputs():
    return [name for stem, _, _ in FACES for name in (stem + ".bmp", stem + "-a.bmp", stem + "-widths.txt")]


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: fonts.py OUTPUT_DIR | --list")
    if argv[1] == "--list":
        print(";".join(outputs()))
        return
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for stem, face_file, cell in FACES:
        coverage, widths = render(face_file, cell)
        tovubmp.write_bmp(os.path.join(out, stem + ".bmp"), Image.new("RGB", coverage.size, (255, 255, 255)))
        tovubmp.write_bmp(os.path.join(out, stem + "-a.bmp"), coverage)
        with open(os.path.join(out, stem + "-widths.txt"), "w", newline="\n") as f:
            f.write(widths_text(stem, widths))


if __name__ == "__main__":
    main(sys.argv)
