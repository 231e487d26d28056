#!/bin/sh
# SPDX-License-Identifier: MIT
# check_font_time.sh SOURCE_DIR SCRATCH
# The screen font's bytes do not depend on when it is built: head.modified is the face's
# own, only clamped to SOURCE_DATE_EPOCH. Otherwise every build, and every release, would
# hand every visitor a new font to fetch. (skipped, exit 77, without fontTools or the face)
set -eu
src=$1 scratch=$2
skip() { echo "skipped: $*"; exit 77; }
python=
for p in python3 /usr/bin/python3; do
  if "$p" -c 'import fontTools' 2>/dev/null; then python=$p; break; fi
done
[ -n "$python" ] || skip "no python3 with fontTools (Debian package python3-fonttools)"
fc-match -f '%{family}' 'Noto Sans Mono CJK TC' 2>/dev/null | grep -q 'Noto Sans Mono CJK TC' ||
  skip "no Noto Sans Mono CJK TC (Debian package fonts-noto-cjk)"

rm -rf "$scratch"
mkdir -p "$scratch"
printf '政制 ─│┌\n' >"$scratch/text.cpp"
build() {  # build NAME [SOURCE_DATE_EPOCH]
  if [ $# -gt 1 ]; then export SOURCE_DATE_EPOCH=$2; else unset SOURCE_DATE_EPOCH; fi
  "$python" "$src/web/build_font.py" --big5-bytes "$src/src/big5/big5_bytes.h" --out "$scratch/$1.woff2" --licence "$scratch/$1.txt" \
    --chars "$scratch/$1.chars" "$scratch/text.cpp" 2>/dev/null
}
build plain
build release1 1900000000
build release2 2000000000
build early 1000000000
status=0
for other in release1 release2; do
  cmp -s "$scratch/plain.woff2" "$scratch/$other.woff2" || { echo "the font built as $other differs from one built without SOURCE_DATE_EPOCH"; status=1; }
done
"$python" - "$scratch" <<'PY' || status=1
import sys
from fontTools.ttLib import TTFont
scratch = sys.argv[1]
early = TTFont(f"{scratch}/early.woff2")["head"]
if early.modified != 1000000000 + 2082844800:
    print(f"head.modified {early.modified} is not clamped to SOURCE_DATE_EPOCH")
    sys.exit(1)
PY
[ $status -eq 0 ] && echo "the screen font's bytes do not depend on the build's time"
exit $status
