#!/usr/bin/python3
"""Draws the desktop icon (the game's critter, as on the logo) at the sizes desktops ask for, as
OUTPUT_DIR/<side>x<side>/apps/tovu-critterden.png, the layout of an icon theme.
Usage: icon.py OUTPUT_DIR SIDE..."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "textures"))
import textures  # noqa: E402

if len(sys.argv) < 3:
    sys.exit("usage: icon.py OUTPUT_DIR SIDE...")
for side in sys.argv[2:]:
    folder = os.path.join(sys.argv[1], f"{side}x{side}", "apps")
    os.makedirs(folder, exist_ok=True)
    textures.icon(int(side)).save(os.path.join(folder, "tovu-critterden.png"), format="PNG", optimize=False)
