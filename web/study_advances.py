#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the advance in ems of every glyph the study view's screens show, from which
make_site.mjs lays those screens out as the page's grid would, and stops the build where
a screen shows a character the screen font lacks (the page would measure it in a local
font, which the build cannot know).

Usage: study_advances.py --font screen-font.woff2 --screens study-data.json --out ADVANCES.json"""

import argparse
import json
import sys

from fontTools.ttLib import TTFont

GLYPH_MASK = 0x1FFFFF  # a unit's glyph, below its cells (row_words.h)


def shown_characters(path):
    with open(path, encoding="utf-8") as f:
        screens = json.load(f)["screens"]
    chars = set()
    for screen in screens:
        for rows in (screen["shown"], screen["questions"] or []):
            for words in rows:
                for i in range(0, len(words), 2):
                    chars.add(words[i] & GLYPH_MASK)
    return chars


def main():
    parser = argparse.ArgumentParser()
    for name in ("font", "screens", "out"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()

    font = TTFont(args.font)
    cmap = font.getBestCmap()
    upem = font["head"].unitsPerEm
    shown = shown_characters(args.screens) | {0x20}
    missing = sorted(shown - set(cmap))
    if missing:
        sys.exit("study_advances: the study screens show characters the screen font lacks: " +
                 " ".join(f"U+{c:04X}" for c in missing))
    advances = {f"{c:X}": font["hmtx"][cmap[c]][0] / upem for c in sorted(shown)}
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump({"advances": advances}, f)


if __name__ == "__main__":
    main()
