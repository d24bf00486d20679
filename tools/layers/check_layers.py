#!/usr/bin/env python3
"""Fails when a source under src/<folder>/ includes a header of a folder it may not use.

    check_layers.py SRC_DIR STAMP FOLDER=USED,USED... ...

Each FOLDER=... names every folder that FOLDER may include besides itself (the build passes the
whole closure of each folder's library). A folder not named may include nothing else of src/.
A FOLDER may be a sub-folder ("zoo/pets"): a folder of src/ with sub-folders in the rules is
divided, and each of its sources and each include of it must lie in one of those sub-folders.
On success the stamp file is written, so that the build runs the check again only when a source
changed.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+/[^"]*)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inl")


def parse_rules(arguments):
    rules = {}
    for argument in arguments:
        folder, _, used = argument.partition("=")
        rules[folder] = {name for name in used.split(",") if name}
    return rules


def folder_of(path, folders):
    """The folder of a path under src/ (the longest folder it lies in); None when the path lies
    in a divided folder but in none of its sub-folders."""
    top = path.split("/", 1)[0]
    inside = [folder for folder in folders if path.startswith(folder + "/")]
    best = max(inside, key=len, default=None)
    if best == top and any(folder.startswith(top + "/") for folder in folders):
        return None
    return best


def upward_includes(src_dir, rules):
    """Yields (path under src_dir, line number, problem) for each include that reaches a folder
    of src_dir outside the folder's own rule, and each source or include of a divided folder
    that lies in none of its sub-folders."""
    tops = sorted(name for name in os.listdir(src_dir) if os.path.isdir(os.path.join(src_dir, name)))
    folders = set(tops) | set(rules)
    for top in tops:
        for root, _, files in sorted(os.walk(os.path.join(src_dir, top))):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                relative = os.path.relpath(path, src_dir).replace(os.sep, "/")
                folder = folder_of(relative, folders)
                if folder is None:
                    yield relative, 1, f"{top} is divided: a source belongs in one of its sub-folders"
                    continue
                allowed = rules.get(folder, set()) | {folder}
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match or match.group(1).split("/", 1)[0] not in tops:
                            continue
                        used = folder_of(match.group(1), folders)
                        if used is None:
                            yield relative, number, f"{match.group(1)} lies in none of the sub-folders of its folder"
                        elif used not in allowed:
                            yield relative, number, f"{folder} may not include {used}/: it is not below {folder}"


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src_dir, stamp = argv[1], argv[2]
    found = list(upward_includes(src_dir, parse_rules(argv[3:])))
    for path, number, problem in found:
        print(f"src/{path}:{number}: {problem}")
    if found:
        return 1
    with open(stamp, "w", encoding="utf-8") as done:
        done.write("layers checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
