#!/bin/sh
# SPDX-License-Identifier: MIT
# cmake --install with DESTDIR and a prefix: every file where a user expects it, and a
# program that runs from there and refers to nothing in the build or source tree; then
# make uninstall's script takes it all away again.
# Usage: check_installed_tree.sh BUILD_DIR SOURCE_DIR VERSION SCRATCH SANITIZED(ON|OFF)
set -eu
build=$1 source=$2 version=$3 scratch=$4 sanitized=$5
prefix=/opt/polity-check
rm -rf "$scratch"
# A folder on the way that is there already keeps its mode.
mkdir -p "$scratch/opt" && chmod 0750 "$scratch/opt"
# Under root's usual umask, which must not reach the installed modes.
(umask 0077 && DESTDIR="$scratch" cmake --install "$build" --prefix "$prefix" >/dev/null)
[ "$(stat -c %a "$scratch/opt")" = 750 ] || { echo "install changed the mode of a folder that was there"; exit 1; }
root=$scratch$prefix
metainfo=$(cd "$root/share/metainfo" 2>/dev/null && ls) || metainfo="(none)"

expected="bin/polity
share/applications/polity.desktop
share/doc/polity/README.md
share/doc/polity/changelog
share/doc/polity/copyright
share/icons/hicolor/128x128/apps/polity.png
share/icons/hicolor/16x16/apps/polity.png
share/icons/hicolor/24x24/apps/polity.png
share/icons/hicolor/256x256/apps/polity.png
share/icons/hicolor/32x32/apps/polity.png
share/icons/hicolor/48x48/apps/polity.png
share/icons/hicolor/64x64/apps/polity.png
share/icons/hicolor/scalable/apps/polity.svg
share/man/man6/polity.6
share/metainfo/$metainfo"
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ from those expected:"
  printf '%s\n' "$expected" >"$scratch/expected"
  printf '%s\n' "$actual" | diff "$scratch/expected" - || true
  exit 1
fi
# Nothing escaped the prefix (DESTDIR honoured for every file).
stray=$(cd "$scratch" && find . -type f | grep -v "^\.$prefix/" || true)
[ -z "$stray" ] || { echo "installed outside the prefix: $stray"; exit 1; }

# Folders 0755, files 0644, the program 0755, as GNU install gives them.
odd=$(cd "$root" && find . \( -type d ! -perm 0755 \) -o \( -type f ! -path ./bin/polity ! -perm 0644 \) -o \
  \( -path ./bin/polity ! -perm 0755 \) | LC_ALL=C sort)
[ -z "$odd" ] || { echo "installed with modes a user cannot read through:"; (cd "$root" && ls -ld $odd); exit 1; }
[ -x "$root/bin/polity" ] || { echo "bin/polity is not executable"; exit 1; }
out=$("$root/bin/polity" --version | head -n 1)
[ "$out" = "polity $version" ] || { echo "installed polity --version printed: $out"; exit 1; }
grep -q "version $version\." "$root/share/man/man6/polity.6" || { echo "manual page lacks version $version"; exit 1; }

# No run path, and no name of the build or source tree, in what is installed.
if readelf -d "$root/bin/polity" | grep -Eq 'RPATH|RUNPATH'; then
  echo "bin/polity has a run path:"; readelf -d "$root/bin/polity" | grep -E 'RPATH|RUNPATH'; exit 1
fi
# Debug information names the sources by design, and so do a sanitizer's reports: the
# program is read without it, and a sanitized build only for its run path.
objcopy --strip-debug "$root/bin/polity" "$scratch/polity-stripped"
mv "$scratch/polity-stripped" "$root/bin/polity"
if [ "$sanitized" != ON ]; then
  for tree in "$build" "$source"; do
    if grep -rlF "$(cd "$tree" && pwd -P)/" "$root"; then echo "the files above name $tree"; exit 1; fi
  done
fi

desktop=$root/share/applications/polity.desktop
for line in 'Terminal=true' 'Exec=polity' 'Icon=polity' 'Categories=Game;KidsGame;'; do
  grep -qxF "$line" "$desktop" || { echo "polity.desktop lacks $line"; exit 1; }
done
for key in Name Comment; do
  for locale in '' '[zh_TW]' '[zh_HK]'; do
    pattern=$(printf '^%s=.' "$key$locale" | sed 's/[][]/\\&/g')
    grep -q "$pattern" "$desktop" || { echo "polity.desktop lacks $key$locale"; exit 1; }
  done
done
# No error, warning or hint (a second main category is a hint: shown twice in menus).
if command -v desktop-file-validate >/dev/null; then
  said=$(desktop-file-validate "$desktop" 2>&1) || { echo "$said"; exit 1; }
  [ -z "$said" ] || { echo "$said"; exit 1; }
fi
# The metainfo is named after its id, and launches the desktop entry installed beside it.
grep -q "<id>${metainfo%.metainfo.xml}</id>" "$root/share/metainfo/$metainfo" ||
  { echo "share/metainfo/$metainfo is not named after its id"; exit 1; }
grep -q '<launchable type="desktop-id">polity.desktop</launchable>' "$root/share/metainfo/$metainfo" ||
  { echo "the metainfo does not launch polity.desktop"; exit 1; }
# make uninstall's script takes away every file installed and polity's documents folder,
# and leaves another program's file beside them.
touch "$root/bin/another-program"
DESTDIR="$scratch" "$source/scripts/uninstall" "$build" "$prefix" >/dev/null
left=$(cd "$scratch" && find . ! -type d)
[ "$left" = ".$prefix/bin/another-program" ] || { echo "after uninstall, the files left are: $left"; exit 1; }
[ ! -e "$root/share/doc/polity" ] || { echo "after uninstall, share/doc/polity is left"; exit 1; }
echo "installed tree under $prefix: ok"
