#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the 16, 24, 32 and 48 pixel icons by hand, pixel by pixel: 政 in a box, light
grey on black, as the large icon (web/draw_icon.py) shows it. Scaled down from the
outlines, the character's nine strokes blur into a grey patch at these sizes; here each
stroke is whole pixels (one wide at 16, two at 24 and 32, three at 48), with fewer of the
small turns. The black square's corners are transparent, rounded to an eighth of the size.

Needs python3 alone (zlib for the PNG)."""

import argparse
import struct
import sys
import zlib

FOREGROUND = (0xAA, 0xAA, 0xAA)
BACKGROUND = (0x00, 0x00, 0x00)

# size: (inset of the box from the edge, the box's line width, the character's pixels)
DRAWINGS = {
    16: (1, 1, """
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
    24: (2, 1, """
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
    32: (2, 1, """
...............##.....
...............##.....
###########...##......
###########...##......
....##.......##.......
....##.......#########
....##.......#########
....##............##..
....##............##..
....##.......##..##...
....######...##..##...
....######....####....
##..##........####....
##..##.........##.....
##..##.........##.....
##..##........####....
##..##........####....
##..##.......##..##...
##..##.......##..##...
##..##......##....##..
###########.##....##..
###########........##.
"""),
    48: (3, 2, """
.......................###........
.......................###........
......................###.........
#################.....###.........
#################....###..........
#################....###..........
......###...........###...........
......###...........###...........
......###..........###############
......###..........###############
......###..........###############
......###...................###...
......###...................###...
......###..................###....
......###...........###....###....
......#########.....###...###.....
......#########......###..###.....
......#########......###.###......
###...###.............######......
###...###.............#####.......
###...###..............####.......
###...###..............###........
###...###..............####.......
###...###.............#####.......
###...###.............######......
###...###............###.###......
###...###............###..###.....
###...###...........###...###.....
###...###...........###....###....
###...###..........###.....###....
###...###..........###......###...
#################.###.......###...
#################............###..
#################............###..
"""),
}

ON, OFF, CLEAR = "on", "off", "clear"


def pixels(size):
    """Rows of ON, OFF and CLEAR: the box, the character centred inside it with a gap of
    at least one pixel all round, and the corners outside the rounded square clear."""
    inset, line, drawing = DRAWINGS[size]
    rows = drawing.strip("\n").split("\n")
    height, width = len(rows), len(rows[0])
    if any(len(row) != width for row in rows):
        raise ValueError(f"the {size} pixel drawing has rows of different lengths")
    top, left = (size - height) // 2, (size - width) // 2
    if min(top, left) < inset + line + 1 or max(top + height, left + width) > size - inset - line - 1:
        raise ValueError(f"the {size} pixel character does not fit inside its box")
    grid = [[OFF] * size for _ in range(size)]
    for ring in range(inset, inset + line):
        near, far = ring, size - 1 - ring
        for i in range(near, far + 1):
            grid[near][i] = grid[far][i] = grid[i][near] = grid[i][far] = ON
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell not in "#.":
                raise ValueError(f"the {size} pixel drawing has '{cell}'")
            grid[top + y][left + x] = ON if cell == "#" else OFF
    radius = size / 8
    for y in range(size):
        for x in range(size):
            # The distance of the pixel's centre from the nearest corner's circle centre.
            dx = max(radius - (x + 0.5), (x + 0.5) - (size - radius), 0)
            dy = max(radius - (y + 0.5), (y + 0.5) - (size - radius), 0)
            if dx * dx + dy * dy > radius * radius:
                if grid[y][x] == ON:
                    raise ValueError(f"the {size} pixel box reaches into a corner")
                grid[y][x] = CLEAR
    return grid


def png(grid):
    """An 8-bit RGBA PNG, with nothing in it that depends on when it was written."""
    height, width = len(grid), len(grid[0])
    colour = {ON: bytes(FOREGROUND) + b"\xff", OFF: bytes(BACKGROUND) + b"\xff", CLEAR: b"\0\0\0\0"}
    raw = b"".join(b"\0" + b"".join(colour[pixel] for pixel in row) for row in grid)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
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
