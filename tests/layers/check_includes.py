#!/usr/bin/env python3
"""Reads the include graph of the code folders and fails on an include
that runs up the layers (platform < common < kernels < programs), between
two program folders, or from code into tests or benchmarks.

Usage: check_includes.py SOURCE_DIR"""
import pathlib
import re
import sys

LAYERS = {"platform": 0, "common": 1, "kernels": 2}
PROGRAMS = {"workbench", "bbtsp", "enumerat", "display", "scatter", "tspconv"}
OUTSIDE = {"tests", "bench"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = {".h", ".cpp", ".in"}


def layer(folder):
    if folder in LAYERS:
        return LAYERS[folder]
    if folder in PROGRAMS:
        return 3
    return None


def included_folder(root, source, name):
    """The top folder of the file an include names: beside the includer
    first (as the compiler looks), else from the top of the tree."""
    beside = (source.parent / name).resolve()
    if beside.exists():
        path = beside
    else:
        path = (root / name).resolve()
    try:
        return path.relative_to(root).parts[0]
    except ValueError:
        return None


def faults(root):
    root = root.resolve()
    found = []
    for folder in sorted(LAYERS.keys() | PROGRAMS):
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in SOURCES or not source.is_file():
                continue
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_folder(root, source, match.group(1))
                where = f"{source.relative_to(root)}:{number}: includes {match.group(1)}"
                if target in OUTSIDE:
                    found.append(f"{where}: code includes {target}/")
                elif target is None or target == folder or layer(target) is None:
                    continue
                elif layer(target) > layer(folder):
                    found.append(f"{where}: {folder} is below {target}")
                elif folder in PROGRAMS and target in PROGRAMS:
                    found.append(f"{where}: one program folder includes another's header")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = faults(pathlib.Path(sys.argv[1]))
    for fault in found:
        print(fault)
    if found:
        print(f"{len(found)} include(s) against the layers")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
