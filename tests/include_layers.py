#!/usr/bin/env python3
"""The include layers: no file of src/ or app/ includes from a folder above its own.

Each folder stands on a floor. A file may include from its own folder and from
folders on lower floors only; folders that share a floor do not include each
other. A folder that holds code but has no floor fails the check, so a new
folder is given its place here:

    python3 tests/include_layers.py [PROJECT_FOLDER]

prints every include that breaks the layers and exits 1, or exits 0.
"""

import os
import re
import sys

# Folder (under src/, or app) -> floor. Lower floors know nothing of higher ones.
FLOORS = {
    "base": 0,
    "platform": 1,
    "index": 1,
    "console": 1,
    "catalog": 2,
    # The catalogue's three indexes as one piece, for the screens and the work.
    "indexes": 3,
    # The utilities' work, below every screen.
    "utility/parts": 3,
    "utility/work": 4,
    "utility/check": 5,
    "utility/exchange": 6,
    # The screens.
    "shell": 7,
    "entries": 8,
    "memo": 9,
    "search": 9,
    "utility_screens": 10,
    "program": 10,
    # The programs' front ends.
    "app": 11,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path_in_src):
    """The longest folder of FLOORS that holds the file, or None."""
    parts = path_in_src.split("/")[:-1]
    while parts:
        name = "/".join(parts)
        if name in FLOORS:
            return name
        parts.pop()
    return None


def code_files(top):
    for root in ("src", "app"):
        for folder, _, names in os.walk(os.path.join(top, root)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), top)


def folder_of_file(relpath):
    """`relpath` from the project's top: its folder in FLOORS, or None."""
    if relpath.startswith("app/"):
        return "app"
    return folder_of(relpath[len("src/"):])


def included_folder(top, includer, name):
    """The folder an include names, or None for a file outside src/ and app/."""
    beside = os.path.join(os.path.dirname(includer), name)
    if os.path.exists(os.path.join(top, beside)):
        return folder_of_file(os.path.normpath(beside))
    if os.path.exists(os.path.join(top, "src", name)):
        return folder_of(name)
    return None


def problems(top):
    found = []
    for f in code_files(top):
        own = folder_of_file(f)
        if own is None:
            found.append(f"{f}: its folder has no floor in {os.path.basename(__file__)}")
            continue
        with open(os.path.join(top, f), encoding="utf-8", errors="replace") as text:
            includes = INCLUDE.findall(text.read())
        for name in includes:
            other = included_folder(top, f, name)
            if other is None or other == own:
                continue
            if FLOORS[other] >= FLOORS[own]:
                found.append(f'{f}: #include "{name}": {own} (floor {FLOORS[own]}) may not '
                             f"include from {other} (floor {FLOORS[other]})")
    return found


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = problems(top)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} faults in the layers")
        return 1
    print("every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
