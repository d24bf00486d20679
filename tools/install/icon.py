#!/usr/bin/python3
"""Draws the desktop icon (the game's critter, as on the logo) as a PNG. Usage: icon.py OUTPUT.png"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "textures"))
import textures  # noqa: E402

if len(sys.argv) != 2:
    sys.exit("usage: icon.py OUTPUT.png")
textures.icon().save(sys.argv[1], format="PNG", optimize=False)
