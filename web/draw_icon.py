#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's icon from the screen font's own glyphs: 政 in a box of the game's
box-drawing characters, light grey on black, as the charts show it.

Writes SVG (always) and PNG at the given sizes when rsvg-convert (Debian librsvg2-bin) is
found; `--require-png` makes its absence an error."""

import argparse
import os
import shutil
import subprocess
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from build_font import find_face, load  # noqa: E402

ROWS = ["┌─┐", "│政│", "└─┘"]
CELL = 1000          # every glyph here is one em wide; rows are one em apart
BASELINE = 880       # where the box strokes of one row meet the next (see build_font)
FOREGROUND = "#AAAAAA"
BACKGROUND = "#000000"


def icon_svg(font):
    cmap, glyphs = font.getBestCmap(), font.getGlyphSet()
    side = CELL * len(ROWS)
    paths = []
    for row, text in enumerate(ROWS):
        for column, char in enumerate(text):
            pen = SVGPathPen(glyphs)
            # Font units grow upwards; SVG's grow downwards.
            flip = (1, 0, 0, -1, column * CELL, row * CELL + BASELINE)
            glyphs[cmap[ord(char)]].draw(TransformPen(pen, flip))
            paths.append(pen.getCommands())
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {side} {side}">'
            f'<rect width="{side}" height="{side}" fill="{BACKGROUND}"/>'
            f'<path fill="{FOREGROUND}" d="{" ".join(paths)}"/></svg>\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--svg", required=True, help="where to write the SVG")
    parser.add_argument("--png", nargs=2, action="append", default=[], metavar=("SIZE", "FILE"),
                        help="also write a SIZE x SIZE PNG (repeatable)")
    parser.add_argument("--require-png", action="store_true")
    args = parser.parse_args()

    _, path, index = find_face()
    with open(args.svg, "w", encoding="utf-8") as f:
        f.write(icon_svg(load(path, index)))

    if not args.png:
        return
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        message = "draw_icon: rsvg-convert not found (Debian librsvg2-bin); no PNG written"
        if args.require_png:
            sys.exit(message)
        print(message, file=sys.stderr)
        return
    for size, out in args.png:
        subprocess.run([rsvg, "-w", size, "-h", size, "-o", out, args.svg], check=True)


if __name__ == "__main__":
    main()
