#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the 16 and 24 pixel icons by hand, pixel by pixel: 政 in a box, light grey on
black, as the large icon (web/draw_icon.py) shows it. Scaled down from the outlines, the
character's nine strokes blur into a grey patch at these sizes; here each stroke is
whole pixels, the 24 pixel one two pixels wide, with fewer of the small turns.

Needs python3 alone (zlib for the PNG)."""

import argparse
import struct
import sys
import zlib

FOREGROUND = (0xAA, 0xAA, 0xAA)
BACKGROUND = (0x00, 0x00, 0x00)

# size: (inset of the box's one-pixel line from the edge, the character's pixels)
DRAWINGS = {
    16: (1, """
.......#..
#####.#...
..#..#####
..#..#..#.
..#.....#.
#.##...#..
#.#..#.#..
#.#...#...
#.#..#.#..
#####...##
"""),
    24: (2, """
...........##...
########...##...
########..##....
...##.....######
...##.....######
...##.....#..##.
...##........##.
...#####....##..
##.#####..#.##..
##.##.....###...
##.##......##...
##.##.....####..
##.##....##..##.
##.##...##....##
########.......#
########........
"""),
}


def pixels(size):
    """Rows of booleans: the box, and the character centred inside it with a gap of at
    least one pixel all round."""
    inset, drawing = DRAWINGS[size]
    rows = drawing.strip("\n").split("\n")
    height, width = len(rows), len(rows[0])
    if any(len(row) != width for row in rows):
        raise ValueError(f"the {size} pixel drawing has rows of different lengths")
    top, left = (size - height) // 2, (size - width) // 2
    if min(top, left) < inset + 2 or max(top + height, left + width) > size - inset - 2:
        raise ValueError(f"the {size} pixel character does not fit inside its box")
    grid = [[False] * size for _ in range(size)]
    near, far = inset, size - 1 - inset
    for i in range(near, far + 1):
        grid[near][i] = grid[far][i] = grid[i][near] = grid[i][far] = True
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell not in "#.":
                raise ValueError(f"the {size} pixel drawing has '{cell}'")
            grid[top + y][left + x] = cell == "#"
    return grid


def png(grid):
    """An 8-bit RGB PNG, with nothing in it that depends on when it was written."""
    height, width = len(grid), len(grid[0])
    raw = b"".join(b"\0" + b"".join(bytes(FOREGROUND if on else BACKGROUND) for on in row) for row in grid)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--png", nargs=2, action="append", required=True, metavar=("SIZE", "FILE"),
                        help=f"write a SIZE x SIZE PNG (SIZE one of {', '.join(map(str, DRAWINGS))}; repeatable)")
    args = parser.parse_args()
    for size, out in args.png:
        if not size.isdigit() or int(size) not in DRAWINGS:
            sys.exit(f"draw_small_icons: no drawing for {size} pixels (there are {', '.join(map(str, DRAWINGS))})")
        with open(out, "wb") as f:
            f.write(png(pixels(int(size))))


if __name__ == "__main__":
    main()
