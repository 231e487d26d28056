#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The small icons' check finds each fault: every drawing passes as drawn, and each of a
table of one-pixel faults made to it is refused with its reason.

Usage: check_small_icons_faults.py PACKAGING_DIR SCRATCH"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_small_icons  # noqa: E402

GREY, BLACK, CLEAR = (0xAA, 0xAA, 0xAA, 255), (0, 0, 0, 255), (0, 0, 0, 0)


def write_png(path, rows):
    raw = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def faults(size, inset, line):
    """(what is changed, the pixels to set, the reason expected)."""
    middle, far = size // 2, size - 1 - inset
    return [
        ("a corner made black", [((0, 0), BLACK)], "a corner is not transparent"),
        ("a corner made grey", [((size - 1, size - 1), GREY)], "a corner is not transparent"),
        ("a gap in the box", [((middle, far), BLACK)], "broken"),
        ("a pixel outside the box", [((middle, inset - 1), GREY)], "pixels outside the box"),
        ("a transparent pixel inside", [((middle, inset + line), CLEAR)], "transparent pixels inside the box"),
        ("the character touching the box", [((middle, inset + line), GREY)], "touches the box"),
        ("a pixel half grey, as scaling leaves", [((middle, middle), (0x55, 0x55, 0x55, 255))], "colours besides"),
        ("a pixel half transparent", [((0, middle), (0, 0, 0, 128))], "colours besides"),
    ]


def main():
    packaging, scratch = sys.argv[1], sys.argv[2]
    sys.path.insert(0, packaging)
    import draw_small_icons
    os.makedirs(scratch, exist_ok=True)
    colour = {draw_small_icons.ON: GREY, draw_small_icons.OFF: BLACK, draw_small_icons.CLEAR: CLEAR}
    failed = 0
    for size, (inset, line, _) in sorted(draw_small_icons.DRAWINGS.items()):
        drawn = [[colour[pixel] for pixel in row] for row in draw_small_icons.pixels(size)]
        cases = [("as drawn", [], None)] + faults(size, inset, line)
        for name, changes, expected in cases:
            rows = [list(row) for row in drawn]
            for (y, x), pixel in changes:
                rows[y][x] = pixel
            path = os.path.join(scratch, f"{size}.png")
            write_png(path, rows)
            found = check_small_icons.check(size, path)
            right = found is None if expected is None else found is not None and expected in found
            if not right:
                failed += 1
                print(f"{size} px, {name}: expected {expected or 'a pass'}, the check said {found or 'nothing'}")
        # The drawing script's own PNG reads back as drawn.
        path = os.path.join(scratch, f"{size}-written.png")
        with open(path, "wb") as f:
            f.write(draw_small_icons.png(draw_small_icons.pixels(size)))
        _, _, read = check_small_icons.decode(path)
        if read != drawn:
            failed += 1
            print(f"{size} px: the written PNG does not read back as drawn")
    print(f"{failed} wrong" if failed else "every fault found")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
