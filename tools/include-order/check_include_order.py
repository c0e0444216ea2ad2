#!/usr/bin/env python3
"""Checks that every quoted include of the engine and the game keeps the folder order.

The order is written in layers.txt beside this script (and explained in docs/architecture.md):
the engine includes only the engine; the game's base includes the engine and the base folders of
its own rank or lower (each base folder carries a rank, low to high; one rank is one folder group);
a feature includes the engine, the base and its own folders, never another feature; the wiring
(app/, the files directly in game/, the scenario tooling and the setup files listed) may include
everything. A line "allow FILE INCLUDE" names one include that is known to break the order and is
still to be moved behind a base interface. The folders of one base group, and the folders of one
feature, include each other in one direction only: a ring of folders is refused as well. Prints one
line per include that breaks the order (and one per ring) and exits 1 when there is any.

usage: check_include_order.py [--root DIR] [--layers FILE]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game|app)/[^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def read_layers(path):
    """{folder or file: (layer, name)} and the set of (file, include) pairs allowed by name.

    The name is the feature's name for a feature and the rank (an int) for a base folder."""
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
            layer = parts[1] if len(parts) > 1 else None
            named = layer in ("feature", "base")
            if layer not in ("engine", "base", "feature", "wiring") or named != (len(parts) == 3) or \
                    (layer == "base" and not parts[2].isdigit()):
                sys.exit(f"{path}:{number}: expected 'folder engine|wiring', 'folder base RANK' or "
                         f"'folder feature NAME': {line}")
            name = int(parts[2]) if layer == "base" else (parts[2] if named else None)
            layers[parts[0].rstrip("/")] = (layer, name)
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
    # The second item is the feature's name for a feature and the rank for a base folder.
    (s_layer, s_name), (t_layer, t_name) = source, target
    if s_layer == "wiring" or t_layer is None:
        return True
    if s_layer == "engine":
        return t_layer == "engine"
    if s_layer == "base":
        # Low to high: a base folder reaches its own rank and the ranks below, never above.
        return t_layer == "engine" or (t_layer == "base" and t_name <= s_name)
    if s_layer == "feature":
        return t_layer in ("engine", "base") or (t_layer == "feature" and t_name == s_name)
    return True


def check(root, layers, allowances=frozenset()):
    problems, edges = [], {}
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
                        if (rel, match.group(1)) in allowances:
                            continue
                        if not allowed(source, target):
                            problems.append(f"{rel}:{number}: {describe(source)} includes {match.group(1)} "
                                            f"({describe(target)})")
                        elif source == target and source[0] in ("base", "feature"):
                            # Within one rank or one feature; an include across ranks only goes down.
                            edge = (os.path.dirname(rel), os.path.dirname(match.group(1)))
                            if edge[0] != edge[1]:
                                edges.setdefault(edge, f"{rel}:{number}")
    return problems + rings(edges)


def rings(edges):
    """One line per ring of folders that include each other (the folders of a base group or of a
    feature may include each other, but in one direction only, so the folder graph stays a DAG)."""
    after = {}
    for a, b in edges:
        after.setdefault(a, set()).add(b)
        after.setdefault(b, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):  # Tarjan's strongly connected components; the game has a few dozen folders
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(after[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            ring = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                ring.add(w)
                if w == v:
                    break
            if len(ring) > 1:
                found.append(ring)

    for v in sorted(after):
        if v not in index:
            visit(v)
    lines = []
    for ring in found:
        inner = sorted((a, b) for a, b in edges if a in ring and b in ring)
        lines.append(f"folders include each other in a ring: {', '.join(sorted(ring))} ("
                     + "; ".join(f"{a} -> {b} at {edges[(a, b)]}" for a, b in inner) + ")")
    return lines


def describe(c):
    layer, name = c
    if layer == "feature":
        return f"feature {name}"
    if layer == "base":
        return f"base rank {name}"
    return layer or "outside"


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
        print(f"{len(problems)} breaks of the folder order (see docs/architecture.md)")
        return 1
    print("include order: every include keeps the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
