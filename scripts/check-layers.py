#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

    python3 scripts/check-layers.py [ROOT]

Reads every quoted #include of the tree under ROOT (default: the checkout this script is
in), finds the file it names and checks three rules:
  - an include points to the same layer or one below (LAYERS, bottom first);
  - only screens (WIDGETS) and front ends include screens, so the logic stays free of
    widgets and the platform's core does not reach into its window framework;
  - below the screens, two folders of one layer never include each other (that would be
    a cycle, not a layer). Screens open one another -- the main screen opens every area
    and every screen uses the message box -- so that rule stops at them.
Prints one line per fault and exits 1 if there is any.
"""
import fnmatch
import os
import re
import sys

# The layer order, bottom first. Each folder may include its own layer and those below.
LAYERS = [
    ["platform"],
    ["KRCBL"],
    ["OVVFFilter"],
    ["Orvek/base"],
    ["Orvek/store", "Orvek/update", "Orvek/statistics", "Orvek/combination", "Orvek/saved"],
    ["Orvek/app"],
    ["Orvek/*/ui", "Orvek/controls"],
    ["Orvek/main.cpp", "cli", "tools", "bench", "fuzz", "tests"],
]
# The first layer whose folders may include each other.
PEERS_FROM = "Orvek/*/ui"
# Folders with widgets: only other widget folders and the front ends (top layer) include them.
WIDGETS = ["platform/ui", "platform/include/platform/ui", "Orvek/*/ui", "Orvek/controls"]

# Where a quoted include is looked for after the including file's own folder.
INCLUDE_ROOTS = ["Orvek", "platform/include", "KRCBL/include", "KRCBL/src", "OVVFFilter", "tests",
                 "tools/update-server", "tools/mkskin", "tools/gallery", "cli", "fuzz"]
SOURCE_DIRS = ["platform", "KRCBL", "OVVFFilter", "Orvek", "cli", "tools", "bench", "fuzz", "tests"]
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def matches(rel, pattern):
    """The pattern (path components, * for one) names rel or a folder holding it."""
    parts, pat = rel.split("/"), pattern.split("/")
    return len(parts) >= len(pat) and all(fnmatch.fnmatchcase(p, q) for p, q in zip(parts, pat))


def folder_of(rel):
    """(layer index, folder) of a file, the most specific pattern winning; None if unlisted."""
    best = None
    for index, layer in enumerate(LAYERS):
        for pattern in layer:
            if matches(rel, pattern) and (best is None or pattern.count("/") > best[2]):
                folder = "/".join(rel.split("/")[: pattern.count("/") + 1])
                best = (index, folder, pattern.count("/"))
    return best[:2] if best else None


def has_widgets(rel):
    return any(matches(rel, p) for p in WIDGETS)


def resolve(root, including, name):
    for base in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None  # generated or a library's own header: not ours to check


def source_files(root):
    for top in SOURCE_DIRS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for f in sorted(files):
                if f.endswith(SOURCE_EXT):
                    yield os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")


def check(root):
    faults, edges = [], {}
    top = len(LAYERS) - 1
    peers_from = next(i for i, layer in enumerate(LAYERS) if PEERS_FROM in layer)
    for rel in source_files(root):
        src = folder_of(rel)
        if src is None:
            faults.append(f"{rel}: in no layer (add its folder to LAYERS in scripts/check-layers.py)")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                target = m and resolve(root, rel, m.group(1))
                dst = target and folder_of(target)
                if not dst:
                    continue
                where = f"{rel}:{number}: includes {m.group(1)}"
                if dst[0] > src[0]:
                    faults.append(f"{where}, which is in {dst[1]}, a layer above {src[1]}")
                elif has_widgets(target) and not has_widgets(rel) and src[0] != top:
                    faults.append(f"{where}, which has widgets; {src[1]} has none")
                elif dst[0] == src[0] < peers_from and dst[1] != src[1]:
                    edges.setdefault((src[1], dst[1]), where)
    for (a, b), where in sorted(edges.items()):
        if a < b and (b, a) in edges:
            faults.append(f"{a} and {b} include each other: {where}; {edges[(b, a)]}")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    print("includes follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
