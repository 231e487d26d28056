#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The small icons are drawn for their size, not scaled: each PNG is SIZE x SIZE, every
pixel is the foreground grey, black or wholly transparent (scaled outlines leave
in-between greys and part-transparent edges), the four corners are transparent and
nothing else outside the box is, and the box is whole rings of pixels with the character
inside it, not touching it.

Usage: check_small_icons.py SIZE FILE [SIZE FILE]..."""

import struct
import sys
import zlib

FOREGROUND = (0xAA, 0xAA, 0xAA)
BACKGROUND = (0x00, 0x00, 0x00)


def decode(path):
    """Rows of RGBA tuples of an 8-bit RGB or RGBA PNG without interlacing."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"depth {depth}, colour type {colour}, interlace {interlace}: not read here")
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) + (line[x * channels + 3] if channels == 4 else 255,)
                     for x in range(width)])
        previous = line
    return width, height, rows


def check(size, path):
    width, height, rows = decode(path)
    if (width, height) != (size, size):
        return f"{width} x {height}, not {size} x {size}"
    opaque = {FOREGROUND + (255,), BACKGROUND + (255,)}
    colours = {pixel for row in rows for pixel in row if pixel[3] != 0}
    if not colours <= opaque:
        return f"{len(colours - opaque)} colours besides the two: scaled, not drawn"
    clear = [[pixel[3] == 0 for pixel in row] for row in rows]
    if not (clear[0][0] and clear[0][-1] and clear[-1][0] and clear[-1][-1]):
        return "a corner is not transparent"
    on = [[pixel[:3] == FOREGROUND and pixel[3] == 255 for pixel in row] for row in rows]

    def whole_ring(i):
        far = size - 1 - i
        return all(on[i][j] and on[far][j] and on[j][i] and on[j][far] for j in range(i, far + 1))

    # The box: the outermost ring that has any foreground pixel is whole, and so is every
    # ring inside it up to the first that is not.
    inset = next(i for i in range(size // 2) if any(on[i]))
    if not whole_ring(inset):
        return f"the box at {inset} pixels from the edge is broken"
    line = next(n for n in range(1, size // 2) if not whole_ring(inset + n))
    near, far = inset + line - 1, size - 1 - (inset + line - 1)
    outside = [on[y][x] for y in range(size) for x in range(size)
               if min(x, y) < inset or max(x, y) > size - 1 - inset]
    if any(outside):
        return "pixels outside the box"
    inner_clear = [clear[y][x] for y in range(size) for x in range(size)
                   if inset <= min(x, y) and max(x, y) <= size - 1 - inset]
    if any(inner_clear):
        return "transparent pixels inside the box"
    gap = [on[y][x] for y in range(near + 1, far) for x in range(near + 1, far)
           if min(x, y) == near + 1 or max(x, y) == far - 1]
    if any(gap):
        return "the character touches the box"
    inside = sum(on[y][x] for y in range(near + 2, far - 1) for x in range(near + 2, far - 1))
    if inside == 0:
        return "no character inside the box"
    return None


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit(__doc__)
    failed = False
    for size, path in zip(args[::2], args[1::2]):
        problem = check(int(size), path)
        print(f"{size} px: {problem or 'drawn for its size'}")
        failed = failed or problem is not None
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
