#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package that `make package` writes: its fields, its files, a program that
# runs from it, and lintian.
# Usage: check_package.sh fields|contents|runs|lintian DEB VERSION SCRATCH RECOMMENDS
set -eu
what=$1 deb=$2 version=$3 scratch=$4 recommends=${5-}
[ -f "$deb" ] || { echo "no package $deb"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  value=$(field "$1")
  [ "$value" = "$2" ] || { echo "$1: '$value', expected '$2'"; exit 1; }
}

case $what in
fields)
  dpkg-deb --info "$deb"
  expect_field Package polity
  expect_field Version "$version"
  expect_field Architecture "$(dpkg --print-architecture)"
  expect_field Section games
  [ -n "$recommends" ] || { echo "no Recommends given to check"; exit 1; }
  expect_field Recommends "$recommends"
  # Computed from the binary by dpkg-shlibdeps: the C library, with a version.
  field Depends | grep -Eq '(^|, )libc6 \(>= [0-9.]+\)' || { echo "Depends lacks libc6 (>= ...): $(field Depends)"; exit 1; }
  # No maintainer scripts: the control archive holds the control file and checksums alone.
  rm -rf "$scratch" && mkdir -p "$scratch"
  dpkg-deb --control "$deb" "$scratch/control"
  members=$(ls "$scratch/control" | LC_ALL=C sort | tr '\n' ' ')
  [ "$members" = "control md5sums " ] || { echo "control archive holds: $members"; exit 1; }
  ;;
contents)
  dpkg-deb --contents "$deb"
  expected="./usr/games/polity
./usr/share/applications/polity.desktop
./usr/share/doc/polity/README.md
./usr/share/doc/polity/changelog.gz
./usr/share/doc/polity/copyright
./usr/share/icons/hicolor/128x128/apps/polity.png
./usr/share/icons/hicolor/16x16/apps/polity.png
./usr/share/icons/hicolor/24x24/apps/polity.png
./usr/share/icons/hicolor/256x256/apps/polity.png
./usr/share/icons/hicolor/32x32/apps/polity.png
./usr/share/icons/hicolor/48x48/apps/polity.png
./usr/share/icons/hicolor/64x64/apps/polity.png
./usr/share/icons/hicolor/scalable/apps/polity.svg
./usr/share/man/man6/polity.6.gz"
  actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
  if [ "$actual" != "$expected" ]; then
    echo "package files differ from those expected:"
    mkdir -p "$scratch" && printf '%s\n' "$expected" >"$scratch/expected"
    printf '%s\n' "$actual" | diff "$scratch/expected" - || true
    exit 1
  fi
  owners=$(dpkg-deb --contents "$deb" | awk '{print $2}' | sort -u)
  [ "$owners" = "root/root" ] || { echo "files not owned by root: $owners"; exit 1; }
  ;;
runs)
  rm -rf "$scratch" && mkdir -p "$scratch"
  dpkg -x "$deb" "$scratch"
  out=$("$scratch/usr/games/polity" --version | head -n 1)
  [ "$out" = "polity $version" ] || { echo "packaged polity --version printed: $out"; exit 1; }
  gzip -dc "$scratch/usr/share/man/man6/polity.6.gz" | grep -q "version $version\." ||
    { echo "packaged manual page lacks version $version"; exit 1; }
  top=$(gzip -dc "$scratch/usr/share/doc/polity/changelog.gz" | head -n 1)
  [ "$top" = "polity ($version) unstable; urgency=medium" ] ||
    { echo "changelog's latest entry is not $version: $top"; exit 1; }
  echo "polity $version runs from the package"
  ;;
lintian)
  # Errors fail; warnings and notes are printed for the record.
  lintian --fail-on error --display-info "$deb"
  ;;
*)
  echo "unknown check $what"; exit 2
  ;;
esac
