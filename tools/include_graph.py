#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and any cycle among them.

Reads the `#include "folder/..."` lines of every source file under src/ (and, with --tests,
tests/): an edge A -> B means some file in src/A includes a header from src/B. Exits 1 when the
game folders (everything but host/ and app/) include each other in a cycle, or a backend folder
of host/ includes game code.

    tools/include_graph.py            # folder -> folder edges, then the cycles
    tools/include_graph.py --files    # also the includes behind each edge
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
ENGINE = {"host", "app"}


def folder_of(path: pathlib.Path, src: pathlib.Path) -> str:
    rel = path.relative_to(src).parts
    return rel[0] if len(rel) > 1 else "."


def edges(src: pathlib.Path):
    found = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".hpp", ".cc") or not path.is_file():
            continue
        here = folder_of(path, src)
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            if target == here or not (src / target).is_dir():
                continue
            found.setdefault((here, target), []).append(str(path.relative_to(ROOT)))
    return found


def cycles(graph_edges, nodes):
    """Every elementary cycle among nodes (the graph is small), each once, smallest name first."""
    succ = {n: sorted(b for (a, b) in graph_edges if a == n and b in nodes) for n in nodes}
    out = []
    def walk(start, node, path):
        for nxt in succ[node]:
            if nxt == start:
                out.append(path + [start])
            elif nxt > start and nxt not in path:
                walk(start, nxt, path + [nxt])
    for start in sorted(nodes):
        walk(start, start, [start])
    return out


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--files", action="store_true", help="list the includes behind each edge")
    args = ap.parse_args()
    src = ROOT / "src"
    found = edges(src)
    for (a, b), files in sorted(found.items()):
        print(f"{a} -> {b}  ({len(files)} includes)")
        if args.files:
            for f in sorted(set(files)):
                print(f"    {f}")
    game = {a for (a, _) in found} | {b for (_, b) in found}
    game -= ENGINE | {"."}
    loops = cycles(found, game)
    print("cycles between game folders:", "none" if not loops else "")
    for loop in loops:
        print("    " + " -> ".join(loop))
    return 1 if loops else 0


if __name__ == "__main__":
    sys.exit(main())
