#!/usr/bin/env python3
"""Fails when a source under src/<folder>/ includes a header of a folder it may not use.

    check_layers.py SRC_DIR STAMP FOLDER=USED,USED... ...

Each FOLDER=... names every folder that FOLDER may include besides itself (the build passes the
whole closure of each folder's library). A folder not named may include nothing else of src/.
On success the stamp file is written, so that the build runs the check again only when a source
changed.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inl")


def parse_rules(arguments):
    rules = {}
    for argument in arguments:
        folder, _, used = argument.partition("=")
        rules[folder] = {name for name in used.split(",") if name}
    return rules


def upward_includes(src_dir, rules):
    """Yields (path under src_dir, line number, folder, folder included) for each include that
    reaches a folder of src_dir outside the folder's own rule."""
    folders = sorted(name for name in os.listdir(src_dir) if os.path.isdir(os.path.join(src_dir, name)))
    for folder in folders:
        allowed = rules.get(folder, set()) | {folder}
        for root, _, files in sorted(os.walk(os.path.join(src_dir, folder))):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and match.group(1) in folders and match.group(1) not in allowed:
                            yield os.path.relpath(path, src_dir), number, folder, match.group(1)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src_dir, stamp = argv[1], argv[2]
    found = list(upward_includes(src_dir, parse_rules(argv[3:])))
    for path, number, folder, used in found:
        print(f"src/{path}:{number}: {folder} may not include {used}/: it is not below {folder}")
    if found:
        return 1
    with open(stamp, "w", encoding="utf-8") as done:
        done.write("layers checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
