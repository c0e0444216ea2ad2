#!/usr/bin/env python3
"""Checks that every quoted include of the engine and the game keeps the folder order.

The order is written in layers.txt beside this script (and explained in docs/architecture.md):
the engine includes only the engine; the game's base includes the engine and the base; a feature
includes the engine, the base and its own folders, never another feature; the wiring (app/, the files directly in game/,
the scenario tooling and the setup files listed) may include everything. A line "allow FILE
INCLUDE" names one include that is known to break the order and is still to be moved behind a
base interface. Prints one line per include that breaks the
order and exits 1 when there is any.

usage: check_include_order.py [--root DIR] [--layers FILE]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game|app)/[^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def read_layers(path):
    """{folder or file: (layer, feature)} and the set of (file, include) pairs allowed by name."""
    layers, allowances = {}, set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if parts[0] == "allow" and len(parts) == 3:
                allowances.add((parts[1], parts[2]))
                continue
            if len(parts) < 2 or parts[1] not in ("engine", "base", "feature", "wiring") or (parts[1] == "feature") != (len(parts) == 3):
                sys.exit(f"{path}:{number}: expected 'folder layer' or 'folder feature name': {line}")
            layers[parts[0].rstrip("/")] = (parts[1], parts[2] if len(parts) == 3 else None)
    return layers, allowances


def classify(layers, path):
    """(layer, feature) of a file or include path such as game/riding/run/CourseEnd.h."""
    if path in layers:
        return layers[path]
    folder = os.path.dirname(path)
    best = None
    for prefix in layers:
        if (folder == prefix or folder.startswith(prefix + "/")) and (best is None or len(prefix) > len(best)):
            best = prefix
    parts = folder.split("/")
    if parts[0] == "game" and len(parts) > 1 and (best is None or best == "game"):
        # A new folder below game/ is a feature of its own until it is listed.
        return ("feature", parts[1])
    if best is None:
        return (None, None)
    return layers[best]


def allowed(source, target):
    (s_layer, s_feature), (t_layer, t_feature) = source, target
    if s_layer == "wiring" or t_layer is None:
        return True
    if s_layer == "engine":
        return t_layer == "engine"
    if s_layer == "base":
        return t_layer in ("engine", "base")
    if s_layer == "feature":
        return t_layer in ("engine", "base") or (t_layer == "feature" and t_feature == s_feature)
    return True


def check(root, layers, allowances=frozenset()):
    problems = []
    for top in ("engine", "game", "app"):
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                full = os.path.join(directory, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                source = classify(layers, rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = classify(layers, match.group(1))
                        if not allowed(source, target) and (rel, match.group(1)) not in allowances:
                            problems.append(f"{rel}:{number}: {describe(source)} includes {match.group(1)} "
                                            f"({describe(target)})")
    return problems


def describe(c):
    layer, feature = c
    return f"feature {feature}" if layer == "feature" else (layer or "outside")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--layers", default=os.path.join(here, "layers.txt"))
    args = parser.parse_args()
    layers, allowances = read_layers(args.layers)
    problems = check(args.root, layers, allowances)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} includes break the folder order (see docs/architecture.md)")
        return 1
    print("include order: every include keeps the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
