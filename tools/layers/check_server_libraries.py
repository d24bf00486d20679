#!/usr/bin/env python3
"""Fails when a program needs a library of the window, the renderer or the sound.

    check_server_libraries.py PROGRAM

Reads the program's dynamic section (readelf -d) and names each needed library of SDL, OpenGL,
GLU, GLEW, libopenmpt or FluidSynth: the online server runs on hosts that have none of them.
"""

import re
import subprocess
import sys

NEEDED = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]")
FORBIDDEN = re.compile(r"^lib(SDL|GL|OpenGL|EGL|GLX|GLdispatch|GLU|GLEW|openmpt|fluidsynth)[-_.0-9]", re.IGNORECASE)


def needed_libraries(program):
    result = subprocess.run(["readelf", "-d", "-W", program], capture_output=True, text=True, check=False)
    if result.returncode != 0 or "There is no dynamic section" in result.stdout:
        return None
    return NEEDED.findall(result.stdout)


def main(arguments):
    if len(arguments) != 1:
        print("usage: check_server_libraries.py PROGRAM", file=sys.stderr)
        return 2
    program = arguments[0]
    libraries = needed_libraries(program)
    if libraries is None:
        print(f"{program}: readelf finds no dynamic section", file=sys.stderr)
        return 1
    forbidden = [name for name in libraries if FORBIDDEN.match(name)]
    for name in forbidden:
        print(f"{program} needs {name}, a library of the window, the renderer or the sound", file=sys.stderr)
    return 1 if forbidden else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
