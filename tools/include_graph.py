#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and any cycle among them.

Reads the `#include "folder/..."` lines of every source file under src/ (and, with --tests,
tests/): an edge A -> B means some file in src/A includes a header from src/B. Exits 1 when the
game folders (everything but host/ and app/) include each other in a cycle, or the engine or one
of its backends (host/sdl, host/headless...) includes game or program code.

    tools/include_graph.py            # folder -> folder edges, then the cycles
    tools/include_graph.py --files    # also the includes behind each edge
    tools/include_graph.py --root ../other-checkout
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
ENGINE = {"host", "app"}


def folder_of(path: pathlib.Path, src: pathlib.Path) -> str:
    """The folder a file belongs to: src/X, or src/host/X for the engine's backends."""
    rel = path.relative_to(src).parts
    if len(rel) > 2 and rel[0] == "host":
        return "host/" + rel[1]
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
            found.setdefault((here, target), []).append(str(path.relative_to(src.parent)))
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
    ap.add_argument("--only-cycles", action="store_true",
                    help="exit 1 only for a cycle between game folders (the test suite's check)")
    ap.add_argument("--root", type=pathlib.Path, default=ROOT, help="the checkout to read (default: this one)")
    args = ap.parse_args()
    src = args.root.resolve() / "src"
    if not src.is_dir():
        print(f"include_graph: no src/ folder under {args.root}", file=sys.stderr)
        return 2
    found = edges(src)
    for (a, b), files in sorted(found.items()):
        print(f"{a} -> {b}  ({len(files)} includes)")
        if args.files:
            for f in sorted(set(files)):
                print(f"    {f}")
    game = {a for (a, _) in found} | {b for (_, b) in found}
    game = {n for n in game if n.split("/")[0] not in ENGINE and n != "."}
    loops = cycles(found, game)
    print("cycles between game folders:", "none" if not loops else "")
    for loop in loops:
        print("    " + " -> ".join(loop))
    # The engine and its backends know no game code: the program hands them a ready world.
    upward = sorted((a, b) for (a, b) in found if a.split("/")[0] == "host" and b != "host")
    print("engine or backend including game or program code:", "none" if not upward else "")
    for a, b in upward:
        print(f"    {a} -> {b}")
    if args.only_cycles:
        return 1 if loops else 0
    return 1 if loops or upward else 0


if __name__ == "__main__":
    sys.exit(main())
