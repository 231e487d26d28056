#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages that `make package` writes, polity and polity-dbgsym: their
# fields, files and modes, a program that runs from them and is hardened, lintian.
# Usage: check_package.sh fields|contents|modes|dbgsym|runs|hardening|lintian DEB DBGSYM VERSION SCRATCH
#        SOURCE_DIR [RECOMMENDS | BUILT_PROGRAM CXX]
set -eu
what=$1 deb=$2 dbgsym=$3 version=$4 scratch=$5 source=$6
[ -f "$deb" ] || { echo "no package $deb"; exit 1; }
[ -f "$dbgsym" ] || { echo "no package $dbgsym"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  value=$(field "$1")
  [ "$value" = "$2" ] || { echo "$1: '$value', expected '$2'"; exit 1; }
}

case $what in
fields)
  recommends=${7-}
  dpkg-deb --info "$deb"
  expect_field Package polity
  expect_field Version "$version"
  expect_field Architecture "$(dpkg --print-architecture)"
  expect_field Section games
  [ -n "$recommends" ] || { echo "no Recommends given to check"; exit 1; }
  expect_field Recommends "$recommends"
  # Computed from the binary by dpkg-shlibdeps: the C library and the C++ run-time (no
  # copy of it linked in), each with a version.
  for library in libc6 libstdc++6 libgcc-s1; do
    field Depends | tr ',' '\n' | sed 's/^ *//' | grep -q "^$library (>= [0-9.][0-9.]*)$" ||
      { echo "Depends lacks $library (>= ...): $(field Depends)"; exit 1; }
  done
  [ -n "$(field Homepage)" ] || { echo "no Homepage"; exit 1; }
  # No maintainer scripts: the control archive holds the control file and checksums alone.
  rm -rf "$scratch" && mkdir -p "$scratch"
  dpkg-deb --control "$deb" "$scratch/control"
  members=$(ls "$scratch/control" | LC_ALL=C sort | tr '\n' ' ')
  [ "$members" = "control md5sums " ] || { echo "control archive holds: $members"; exit 1; }
  ;;
contents)
  dpkg-deb --contents "$deb"
  rm -rf "$scratch" && mkdir -p "$scratch/root"
  dpkg -x "$deb" "$scratch/root"
  # As dh_compress: a document over 4 kB is compressed, whatever README.md now says.
  readme=README.md
  [ "$(wc -c <"$source/README.md")" -le 4096 ] || readme=README.md.gz
  id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$scratch"/root/usr/share/metainfo/*.metainfo.xml)
  expected="./usr/games/polity
./usr/share/applications/polity.desktop
./usr/share/doc/polity/$readme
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
./usr/share/man/man6/polity.6.gz
./usr/share/metainfo/$id.metainfo.xml"
  actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
  if [ "$actual" != "$expected" ]; then
    echo "package files differ from those expected:"
    printf '%s\n' "$expected" >"$scratch/expected"
    printf '%s\n' "$actual" | diff "$scratch/expected" - || true
    exit 1
  fi
  owners=$(dpkg-deb --contents "$deb" | awk '{print $2}' | sort -u)
  [ "$owners" = "root/root" ] || { echo "files not owned by root: $owners"; exit 1; }
  # The players' README as it is in the source, compressed or not.
  packaged=$scratch/root/usr/share/doc/polity/$readme
  case $readme in *.gz) gzip -dc "$packaged" >"$scratch/README.md" ;; *) cp "$packaged" "$scratch/README.md" ;; esac
  cmp "$scratch/README.md" "$source/README.md" || { echo "the packaged README is not README.md"; exit 1; }
  # The copyright file says of the reproduced texts exactly what the project says.
  sentence="The texts and charts the game shows reproduce those of the original 1990 program, for preservation and study. The project claims no copyright in them; where any rights subsist they stay with their authors."
  tr -s ' \n' '  ' <"$scratch/root/usr/share/doc/polity/copyright" | grep -qF "$sentence" ||
    { echo "the copyright file lacks: $sentence"; exit 1; }
  ;;
modes)
  # Folders 0755, files 0644, the program 0755: whatever the builder's umask was.
  for package in "$deb" "$dbgsym"; do
    wrong=$(dpkg-deb --contents "$package" | awk '
      $1 ~ /^d/ { if ($1 != "drwxr-xr-x") print; next }
      $1 ~ /^l/ { next }
      $6 == "./usr/games/polity" { if ($1 != "-rwxr-xr-x") print; next }
      { if ($1 != "-rw-r--r--") print }')
    [ -z "$wrong" ] || { echo "$(basename "$package"): entries with other modes:"; echo "$wrong"; exit 1; }
  done
  echo "modes: ok"
  ;;
dbgsym)
  dpkg-deb --info "$dbgsym"
  rm -rf "$scratch" && mkdir -p "$scratch/main" "$scratch/dbgsym"
  dpkg -x "$deb" "$scratch/main"
  dpkg -x "$dbgsym" "$scratch/dbgsym"
  program=$scratch/main/usr/games/polity
  [ "$(dpkg-deb --field "$dbgsym" Package)" = polity-dbgsym ] || { echo "dbgsym Package is not polity-dbgsym"; exit 1; }
  [ "$(dpkg-deb --field "$dbgsym" Depends)" = "polity (= $version)" ] ||
    { echo "dbgsym Depends: $(dpkg-deb --field "$dbgsym" Depends)"; exit 1; }
  # The main package's program is stripped: no symbol table, no debugging information.
  if readelf -S --wide "$program" | grep -Eq ' \.(symtab|debug_[a-z]+) '; then
    echo "the packaged program is not stripped:"; readelf -S --wide "$program" | grep -E '\.(symtab|debug_)'; exit 1
  fi
  # Its symbols are in polity-dbgsym under its build id, where debuggers look.
  build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: *\([0-9a-f]*\)$/\1/p')
  [ -n "$build_id" ] || { echo "the packaged program has no build id"; exit 1; }
  [ "$(dpkg-deb --field "$dbgsym" Build-Ids)" = "$build_id" ] ||
    { echo "dbgsym Build-Ids: $(dpkg-deb --field "$dbgsym" Build-Ids), program: $build_id"; exit 1; }
  debug=$scratch/dbgsym/usr/lib/debug/.build-id/$(echo "$build_id" | cut -c1-2)/$(echo "$build_id" | cut -c3-).debug
  [ -f "$debug" ] || { echo "no $debug in the dbgsym package"; dpkg-deb --contents "$dbgsym"; exit 1; }
  for section in .symtab .debug_info .debug_line; do
    readelf -S --wide "$debug" | grep -q " $section " || { echo "the debug file lacks $section"; exit 1; }
  done
  # Debian's dbgsym packages share the main package's documents.
  [ "$(readlink "$scratch/dbgsym/usr/share/doc/polity-dbgsym")" = polity ] ||
    { echo "usr/share/doc/polity-dbgsym is not a link to polity"; exit 1; }
  # The md5sums name every file by its path in the package.
  dpkg-deb --control "$dbgsym" "$scratch/dbgsym-control"
  if grep -v '^[0-9a-f]\{32\}  usr/' "$scratch/dbgsym-control/md5sums"; then
    echo "dbgsym md5sums: the lines above do not name a file in the package"; exit 1
  fi
  (cd "$scratch/dbgsym" && md5sum --check --quiet "$scratch/dbgsym-control/md5sums") ||
    { echo "dbgsym md5sums do not match its files:"; cat "$scratch/dbgsym-control/md5sums"; exit 1; }
  echo "polity-dbgsym: symbols of build $build_id"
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
hardening)
  built=$7 cxx=$8
  rm -rf "$scratch" && mkdir -p "$scratch"
  dpkg -x "$deb" "$scratch"
  # The ELF note that tells of control-flow protection is there only when every object
  # linked in carries it, the C library's start files too; where they do not, the
  # program's own code is checked for the branch-target markers instead.
  start_file=$("$cxx" -print-file-name=Scrt1.o)
  case $(dpkg --print-architecture) in
  amd64|i386)
    if readelf -n "$start_file" | grep -q 'x86 feature: IBT, SHSTK'; then
      cf=
    else
      cf=--nocfprotection
      echo "$start_file lacks the IBT and SHSTK note: control-flow protection checked in the code"
      objdump -d --no-show-raw-insn "$built" | awk '/^[0-9a-f]+ <main>:$/ { getline; print; exit }' | grep -q endbr ||
        { echo "main does not start with endbr: built without -fcf-protection?"; exit 1; }
    fi ;;
  *) cf=--nocfprotection ;;
  esac
  hardening-check $cf "$scratch/usr/games/polity"
  ;;
lintian)
  # Any warning or error fails; each remaining note is named in the packaging notes.
  # lintian misreads its own unpacked files under a temporary folder whose name is not
  # ASCII: such a TMPDIR is left for the system's default.
  if printf '%s' "${TMPDIR-}" | LC_ALL=C grep -q '[^ -~]'; then unset TMPDIR; fi
  lintian --pedantic --display-info --display-experimental --fail-on error,warning "$deb" "$dbgsym"
  ;;
*)
  echo "unknown check $what"; exit 2
  ;;
esac
