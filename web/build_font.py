#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the page's screen font: Noto Sans Mono CJK TC (Debian fonts-noto-cjk) cut down
to the characters the game can show, as WOFF2, with its licence beside it.

The characters are ASCII and every character written in the given source files, as
itself or as a \\uXXXX escape: the content texts, the code page 437 glyph table, the
display's stand-in for unmapped pairs; the user-defined pair's source character is
replaced by its glyph, both read from the Big5 codec's big5_bytes.h (--big5-bytes)."""

import argparse
import os
import re
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FACES = ["Noto Sans Mono CJK TC", "Noto Sans CJK TC"]
DEBIAN_COPYRIGHT = "/usr/share/doc/fonts-noto-cjk/copyright"


def big5_constants(path):
    with open(path, encoding="utf-8") as f:
        return {name: int(value, 16) for name, value in re.findall(r"(\w+) = 0x([0-9A-Fa-f]+);", f.read())}


def characters(paths, big5_bytes):
    chars = set(range(0x20, 0x7F))
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        chars.update(ord(c) for c in text if ord(c) > 0x7F)
        chars.update(int(h, 16) for h in re.findall(r"\\u([0-9A-Fa-f]{4})", text))
    # The content writes FA 42 as a private-use character the screen shows as another.
    b = big5_constants(big5_bytes)
    chars.discard(b["userDefinedFA42"])
    chars.add(b["userDefinedFA42Glyph"])
    return chars


def find_face():
    for family in FACES:
        found = subprocess.run(["fc-match", "-f", "%{family}\n%{file}\n%{index}", family],
                               capture_output=True, text=True, check=False).stdout.split("\n")
        if len(found) == 3 and family in found[0].split(","):
            return family, found[1], int(found[2])
    sys.exit("build_font: no Noto CJK TC face found (Debian package fonts-noto-cjk)")


def load(path, index):
    # The face's own head.modified is kept: saving would otherwise write the build's time
    # into the font, new bytes at every build for every visitor's cache to fetch again.
    if path.endswith(".ttc"):
        return TTCollection(path, recalcTimestamp=False).fonts[index]
    return TTFont(path, recalcTimestamp=False)


def clamp_modified(font):
    """head.modified no later than SOURCE_DATE_EPOCH, where it is set."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch:
        font["head"].modified = min(font["head"].modified, int(epoch) + 2082844800)  # 1904 to 1970


def woff2_options():
    """The subset's options: WOFF2, no hinting or layout features, plain outlines."""
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = []
    options.notdef_outline = True
    return options


def fit_line_box(font):
    """Ascent and descent of the box-drawing strokes (880 and -120 of 1000), so with a
    line height of 1em each row's vertical strokes meet the next row's."""
    upem = font["head"].unitsPerEm
    ascent, descent = round(0.88 * upem), round(0.12 * upem)
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.version = max(os2.version, 4)
    os2.fsSelection |= 1 << 7  # USE_TYPO_METRICS


def licence_text(font):
    with open(DEBIAN_COPYRIGHT, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("License: SIL-1.1") and
                 i + 1 < len(lines) and lines[i + 1].startswith(" "))
    body = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        body.append("" if line == " ." else line[1:])
    notice = font["name"].getDebugName(0)
    family = font["name"].getDebugName(1)
    return (f"The screen font is a subset of {family}, from the Noto CJK fonts.\n"
            f"{notice}\n\n" + "\n".join(body).strip() + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--chars", required=True, help="list of the code points the font holds")
    parser.add_argument("--big5-bytes", required=True, help="the Big5 codec's big5_bytes.h")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()

    _, path, index = find_face()
    font = load(path, index)
    wanted = characters(args.sources, args.big5_bytes)

    subsetter = subset.Subsetter(woff2_options())
    subsetter.populate(unicodes=sorted(wanted))
    subsetter.subset(font)
    fit_line_box(font)
    clamp_modified(font)
    held = sorted(font.getBestCmap())
    font.flavor = "woff2"
    font.save(args.out)

    with open(args.licence, "w", encoding="utf-8") as f:
        f.write(licence_text(font))
    with open(args.chars, "w", encoding="utf-8") as f:
        f.write("".join(f"{c:04X}\n" for c in held))
    missing = sorted(wanted - set(held))
    if missing:
        print("build_font: not in the font (local fonts draw them): " +
              " ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)


if __name__ == "__main__":
    main()
