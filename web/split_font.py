#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Splits the screen font in two for the served page: the glyphs of the game's first screen,
which the page carries inline so that the screen shows at its first paint in its own face,
and the rest, which the page loads at once beside the game. Also writes each first-screen
glyph's advance in ems, from which make_site.mjs lays the screen out as the page would.

Usage: split_font.py --font screen-font.woff2 --screen first-screen.json
                     --first FIRST.woff2 --rest REST.woff2 --advances ADVANCES.json"""

import argparse
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

from build_font import woff2_options

GLYPH_MASK = 0x1FFFFF  # a unit's glyph, below its cells (row_words.h)


def screen_characters(path):
    with open(path, encoding="utf-8") as f:
        screen = json.load(f)
    chars = set()
    for words in screen["rows"]:
        for i in range(0, len(words), 2):
            chars.add(words[i] & GLYPH_MASK)
            if words[i + 1]:
                chars.add(words[i + 1])
    return chars


def cut(source, unicodes, out):
    # The whole font's head.modified kept, not the time of this build: the same sources
    # make the same files.
    font = TTFont(source, recalcTimestamp=False)
    options = woff2_options()
    # The line box the whole font was given (build_font.py), not recomputed from the part.
    options.recalc_bounds = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    font.flavor = "woff2"
    font.save(out)


def main():
    parser = argparse.ArgumentParser()
    for name in ("font", "screen", "first", "rest", "advances"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()

    font = TTFont(args.font)
    cmap = font.getBestCmap()
    upem = font["head"].unitsPerEm
    held = set(cmap)
    first = screen_characters(args.screen) - {0x20}
    missing = sorted(first - held)
    if missing:
        # The page would measure these in a local font, which the build cannot know.
        sys.exit("split_font: the first screen shows characters the screen font lacks: " +
                 " ".join(f"U+{c:04X}" for c in missing))
    first.add(0x20)
    cut(args.font, first, args.first)
    cut(args.font, held - first, args.rest)
    advances = {f"{c:X}": font["hmtx"][cmap[c]][0] / upem for c in sorted(first)}
    with open(args.advances, "w", encoding="utf-8") as f:
        json.dump({"first": sorted(first), "rest": sorted(held - first), "advances": advances}, f)


if __name__ == "__main__":
    main()
