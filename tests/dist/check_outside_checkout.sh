#!/bin/sh
# SPDX-License-Identifier: MIT
# check_outside_checkout.sh SOURCE_DIR SCRATCH
# The source archive unpacked inside some other git repository: make dist refuses
# rather than publish that repository's HEAD, and the licence-line check skips rather
# than pass over that repository's (empty) list of polity's files.
set -eu
src=$1 scratch=$2
command -v git >/dev/null 2>&1 || { echo "skipped: no git"; exit 77; }
rm -rf "$scratch"
mkdir -p "$scratch/outer/polity/scripts"
git -C "$scratch/outer" init -q
echo "not polity" >"$scratch/outer/other-file"
git -C "$scratch/outer" add other-file
git -C "$scratch/outer" -c user.name=test -c user.email=test@localhost commit -qm "another project"
cp "$src/CMakeLists.txt" "$scratch/outer/polity/"
cp "$src/scripts/dist" "$src/scripts/check-licence-lines" "$scratch/outer/polity/scripts/"
# A page build that always succeeds, so that only the checkout can stop make dist.
printf 'web:\n\tmkdir -p $(WEB_OUT) && echo page >$(WEB_OUT)/polity.html\n' >"$scratch/outer/polity/Makefile"
cd "$scratch/outer/polity"
status=0
scripts/dist build/dist >"$scratch/dist.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { echo "make dist published the outer repository:"; cat "$scratch/dist.log"; exit 1; }
for archive in build/dist/polity-*.tar.gz; do
  [ ! -e "$archive" ] || { echo "make dist left $archive"; exit 1; }
done
status=0
scripts/check-licence-lines >"$scratch/licence.log" 2>&1 || status=$?
[ "$status" -eq 77 ] || { echo "the licence-line check gave $status, not a skip:"; cat "$scratch/licence.log"; exit 1; }
echo "outside its own checkout: make dist refuses, the licence check skips"
