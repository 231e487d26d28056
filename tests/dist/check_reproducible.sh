#!/bin/sh
# SPDX-License-Identifier: MIT
# check_reproducible.sh SOURCE_DIR SCRATCH
# Clones SOURCE_DIR's HEAD twice under SCRATCH, in folders of different names and depths,
# runs make dist in each (one under umask 022 and UTC, the other under umask 077 and
# another zone) and compares the files byte for byte; then checks what is inside them.
set -eu
src=$1 scratch=$2
skip() { echo "skipped: $*"; exit 77; }
command -v git >/dev/null 2>&1 || skip "no git"
command -v emcmake >/dev/null 2>&1 || skip "no Emscripten (Debian package emscripten)"
command -v node >/dev/null 2>&1 || skip "no Node.js (Debian package nodejs)"
[ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$src" && pwd -P)" ] &&
  git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1 || skip "$src is not the top of a git checkout"
[ -d "$src/web/node_modules/esbuild" ] || skip "the web build's npm packages are not installed (scripts/install-web-deps)"
# The clones use the source tree's packages, which must then be the ones HEAD locks.
git -C "$src" diff --quiet HEAD -- web/package-lock.json ||
  skip "web/package-lock.json has uncommitted changes: commit them to compare HEAD's builds"

# Every time in the files is then the commit's, as checked below; a SOURCE_DATE_EPOCH of
# the builder's (a packaging environment sets one) would stand in for it in the page's.
unset SOURCE_DATE_EPOCH
commit=$(git -C "$src" rev-parse HEAD)
version=$(sed -n 's/^project(polity VERSION \([0-9][0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
name=polity-$version
rm -rf "$scratch"
one=$scratch/one
two=$scratch/a/second/clone
for clone in "$one" "$two"; do
  mkdir -p "$clone"
  git -C "$clone" init -q
  git -C "$clone" fetch -q "$src" HEAD
  git -C "$clone" checkout -q --detach "$commit"
  # The locked packages the source tree has: the test reaches no registry.
  ln -s "$src/web/node_modules" "$clone/web/node_modules"
done
(cd "$one" && umask 022 && TZ=UTC make --no-print-directory dist JOBS=4 >"$scratch/one.log" 2>&1) ||
  { cat "$scratch/one.log"; exit 1; }
(cd "$two" && umask 077 && TZ=Asia/Hong_Kong make --no-print-directory dist JOBS=4 >"$scratch/two.log" 2>&1) ||
  { cat "$scratch/two.log"; exit 1; }

status=0
for file in "$name.tar.gz" "$name-web.zip" "$name.html" SHA256SUMS; do
  if ! cmp "$one/build/dist/$file" "$two/build/dist/$file"; then
    echo "$file differs between the two clones"
    status=1
  fi
done
[ $status -eq 0 ] || exit 1
# Readable by all, though the second clone's umask was 077.
for file in "$name.tar.gz" "$name-web.zip" "$name.html" SHA256SUMS; do
  mode=$(stat -c %a "$two/build/dist/$file")
  [ "$mode" = 644 ] || { echo "$file has mode $mode, not 644"; exit 1; }
done

dist=$one/build/dist
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || { echo "SHA256SUMS does not match the files"; exit 1; }

# The source: HEAD's tree under polity-VERSION/, with HEAD's id, owned by root, at the commit's time.
stamp=$(git -C "$src" log -1 --format=%ct "$commit")
[ "$(gzip -dc "$dist/$name.tar.gz" | git get-tar-commit-id)" = "$commit" ] || { echo "the archive is not of HEAD"; exit 1; }
gzip -dc "$dist/$name.tar.gz" | python3 -c '
import sys, tarfile
prefix, stamp, listed = sys.argv[1] + "/", int(sys.argv[2]), set(sys.argv[3].split("\n"))
names = set()
for m in tarfile.open(fileobj=sys.stdin.buffer, mode="r|"):
    assert m.name.startswith(prefix) or m.name + "/" == prefix, m.name
    assert (m.uid, m.gid, m.mtime) == (0, 0, stamp), (m.name, m.uid, m.gid, m.mtime)
    assert m.mode & 0o022 == 0, (m.name, oct(m.mode))
    if m.isfile(): names.add(m.name[len(prefix):])
assert names == listed, sorted(names ^ listed)
' "$name" "$stamp" "$(git -C "$src" ls-tree -r --name-only "$commit")" || { echo "the source archive is not HEAD's tree as released"; exit 1; }

# The page: the served folder under polity-VERSION-web/, at the commit's time; the one-file
# edition is the folder's polity.html.
python3 -c '
import sys, time, zipfile
z = zipfile.ZipFile(sys.argv[1])
prefix, stamp = sys.argv[2] + "/", time.gmtime(int(sys.argv[3]))[:6]
stamp = stamp[:5] + (stamp[5] - stamp[5] % 2,)  # zip keeps times to two seconds
names = [i.filename for i in z.infolist()]
assert names == sorted(names), names
for i in z.infolist():
    assert i.filename.startswith(prefix), i.filename
    assert i.date_time == stamp, (i.filename, i.date_time, stamp)
    assert i.external_attr >> 16 == 0o100644, (i.filename, oct(i.external_attr >> 16))
for needed in ("index.html", "sw.js", "manifest.webmanifest", "polity.wasm", "screen-font-rest.woff2", "polity.html"):
    assert prefix + needed in names, needed
assert z.read(prefix + "polity.html") == open(sys.argv[4], "rb").read(), "polity.html"
' "$dist/$name-web.zip" "$name-web" "$stamp" "$dist/$name.html" || { echo "the page archive is not as released"; exit 1; }

echo "make dist from two clones: the same bytes"
cat "$dist/SHA256SUMS"
