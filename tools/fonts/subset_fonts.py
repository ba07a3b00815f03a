#!/usr/bin/env python3
"""Cuts every font of the content folder down to the characters the game can write, and fails
when a text the game ships has a character that no packaged font holds.

What the game can write: every text of the string table (all languages), every text of the scene
and template files (any string value: labels are set there, and a path costs nothing since it is
ASCII), and what the code formats itself (numbers, times, prices, percentages and the engine's
English notices), which is printable ASCII. A font keeps the characters of that set it has, so
the fallback from one font to the next picks the same font for a character as with the full
files. The full fonts stay in content/fonts; the cut ones are written to OUT (same file names).

  subset_fonts.py CONTENT_DIR OUT_DIR     # check, then write OUT_DIR/<font>.ttf
  subset_fonts.py CONTENT_DIR --check     # check only
"""
import glob
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# What the code formats on its own: digits, signs, separators, "$", "%", "x", and the notices.
CODE_CHARACTERS = {chr(c) for c in range(0x20, 0x7F)}


def texts_of(value, where, found):
    """Every character of every string inside a JSON value, with the first place it occurs."""
    if isinstance(value, str):
        for ch in value:
            if ch >= " ":
                found.setdefault(ch, where)
    elif isinstance(value, dict):
        for key, v in value.items():
            texts_of(v, where + "/" + key, found)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            texts_of(v, "%s[%d]" % (where, i), found)


def shipped_characters(content):
    found = {}
    files = [os.path.join(content, "strings.json")]
    for folder in ("scenes", "templates"):
        files += sorted(glob.glob(os.path.join(content, folder, "**", "*.json"), recursive=True))
    for path in files:
        shown = os.path.relpath(path, content)
        try:
            with open(path, encoding="utf-8") as f:
                texts_of(json.load(f), shown + ":", found)
        except (OSError, ValueError) as e:
            sys.exit("%s: cannot read its texts (%s)" % (shown, e))
    for ch in CODE_CHARACTERS:
        found.setdefault(ch, "the code's own formats")
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    content, out = sys.argv[1], sys.argv[2]
    fonts = sorted(glob.glob(os.path.join(content, "fonts", "*.ttf")))
    if not fonts:
        sys.exit("%s: no fonts (*.ttf) in its fonts folder" % content)
    cmaps = {path: set(TTFont(path, lazy=True).getBestCmap()) for path in fonts}
    wanted = shipped_characters(content)
    missing = [(ch, where) for ch, where in sorted(wanted.items())
               if not any(ord(ch) in cmap for cmap in cmaps.values())]
    for ch, where in missing:
        print("%s character %r (U+%04X) is in no packaged font (%s)" %
              (where, ch, ord(ch), ", ".join(os.path.basename(f) for f in fonts)), file=sys.stderr)
    if missing:
        sys.exit(1)
    if out == "--check":
        return
    os.makedirs(out, exist_ok=True)
    options = subset.Options()
    options.layout_features = ["*"]  # kerning and shaping tables stay as they are
    options.notdef_outline = True    # a character drawn by mistake shows as a box, as before
    options.name_IDs = ["*"]         # the licence and the font's names travel with it
    options.name_languages = ["*"]
    for path in fonts:
        keep = [ord(ch) for ch in wanted if ord(ch) in cmaps[path]]
        font = TTFont(path)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=keep)
        cutter.subset(font)
        target = os.path.join(out, os.path.basename(path))
        font.save(target + ".part")
        os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
