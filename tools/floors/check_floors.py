#!/usr/bin/env python3
"""Checks that the includes run down the floors of the code.

Usage: check_floors.py ROOT FOLDER=FLOOR...

Reads every .h and .cpp file under each FOLDER of ROOT (a folder's tests/ and bench/ aside:
test and benchmark programs may use any floor) and fails, naming each file and line, on an
include of a folder on a higher floor, of a folder that has no floor, or one that closes a circle
between folders of one floor. The build gives it the floors it declares (cmake/Floors.cmake).
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')
NOT_FLOORS = {"tests", "bench"}


def read_includes(root, folder):
    """Yields (file, line number, included folder, include's path) for the folder's sources."""
    base = os.path.join(root, folder)
    for directory, subdirectories, names in os.walk(base):
        subdirectories[:] = sorted(d for d in subdirectories if d not in NOT_FLOORS)
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match:
                        included = line.split('"')[1]
                        yield os.path.relpath(path, root), number, match.group(1), included


def circles(edges):
    """The circles of the folder graph `edges` (folder -> set of folders): its strongly
    connected parts of more than one folder, each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for successor in sorted(edges.get(node, ())):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def check(root, floors):
    """The faults of the tree at `root` against `floors` (folder -> floor), as lines."""
    faults = []
    same_floor = {}
    where = {}
    for folder in sorted(floors):
        floor = floors[folder]
        for path, number, included_folder, included in read_includes(root, folder):
            if included_folder == folder:
                continue
            place = f"{path}:{number}: {folder}/ (floor {floor}) includes {included}"
            if included_folder not in floors:
                faults.append(f"{place}: {included_folder}/ is not a folder of the floors")
            elif floors[included_folder] > floor:
                faults.append(f"{place} (floor {floors[included_folder]}): an include runs up "
                              "the floors")
            elif floors[included_folder] == floor:
                same_floor.setdefault(folder, set()).add(included_folder)
                where.setdefault((folder, included_folder), place)
    for part in circles(same_floor):
        members = ", ".join(f"{folder}/" for folder in part)
        faults.append(f"a circle between folders of floor {floors[part[0]]}: {members}")
        for folder in part:
            for included_folder in sorted(same_floor.get(folder, ())):
                if included_folder in part:
                    faults.append(f"  {where[(folder, included_folder)]}")
    return faults


def main(arguments):
    if len(arguments) < 2:
        sys.stderr.write(__doc__)
        return 2
    root = arguments[0]
    floors = {}
    for pair in arguments[1:]:
        folder, _, floor = pair.partition("=")
        if not folder or not floor.isdigit():
            sys.stderr.write(f"check_floors.py: {pair}: not FOLDER=FLOOR\n")
            return 2
        floors[folder] = int(floor)
    faults = check(root, floors)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
