#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages that `make package` writes, polity and polity-dbgsym: their
# fields, files and modes, a program that runs from them and is hardened, lintian on
# them and the source package, the autopkgtest, the same program from another folder.
# Usage: check_package.sh fields|contents|modes|dbgsym|runs|hardening|lintian|autopkgtest|reproducible
#        DEB DBGSYM VERSION SCRATCH SOURCE_DIR [CXX | PACKAGES_DIR | OTHER_DEB]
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
  # The Recommends debian/control gives (the tone's sound library).
  recommends=$(sed -n 's/^Recommends: *//p' "$source/debian/control")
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
  # The one copyright file: the source package's own.
  cmp "$scratch/root/usr/share/doc/polity/copyright" "$source/debian/copyright" ||
    { echo "the packaged copyright file is not debian/copyright"; exit 1; }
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
  cxx=$7
  rm -rf "$scratch" && mkdir -p "$scratch/debug"
  dpkg -x "$deb" "$scratch"
  dpkg -x "$dbgsym" "$scratch/debug"
  program=$scratch/usr/games/polity
  # The stripped program's main, found by the symbol table its debug file keeps.
  main=$(readelf -sW "$(find "$scratch/debug" -name '*.debug' | head -n 1)" | awk '$8 == "main" { print $2; exit }')
  [ -n "$main" ] || { echo "no main in the debug file's symbols"; exit 1; }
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
      objdump -d --no-show-raw-insn --start-address=0x$main --stop-address=$((0x$main + 4)) "$program" | grep -q endbr ||
        { echo "main does not start with endbr: built without -fcf-protection?"; exit 1; }
    fi ;;
  *) cf=--nocfprotection ;;
  esac
  hardening-check $cf "$program"
  ;;
lintian)
  # Nothing at all on the source and binary packages: every tag shown, to the pedantic and
  # experimental ones; the overrides in debian/ say why each is there. lintian misreads its
  # own unpacked files under a temporary folder whose name is not ASCII: such a TMPDIR is
  # left for the system's default. As root, it runs as nobody (it says so otherwise).
  packages=$7
  if printf '%s' "${TMPDIR-}" | LC_ALL=C grep -q '[^ -~]'; then unset TMPDIR; fi
  as=""
  if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    as="setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent"
  fi
  out=$(cd "$packages" && $as lintian --pedantic -I -E polity_"$version".dsc polity_"$version"_*.changes \
        "$deb" "$dbgsym" 2>&1) || { echo "$out"; echo "lintian failed"; exit 1; }
  [ -z "$out" ] || { echo "$out"; echo "lintian printed the lines above"; exit 1; }
  echo "lintian --pedantic -I -E: nothing to say"
  ;;
autopkgtest)
  # As root with autopkgtest, the package's own test as autopkgtest runs it from the source
  # package, on this machine (the null server): the package is installed for it with dpkg
  # and purged after, under a lock that every copy of the suite on the machine shares.
  # autopkgtest is given no binaries: given some, it would refresh apt's lists from the
  # network at its end. Not root, without autopkgtest, with POLITY_AUTOPKGTEST=0, or with
  # polity installed already (which is left alone): the test itself, run directly
  # against the program from the package.
  packages=$7
  test=$source/debian/tests/preface-and-glossary
  rm -rf "$scratch" && mkdir -p "$scratch"
  if [ "${POLITY_AUTOPKGTEST-1}" != 0 ] && [ "$(id -u)" = 0 ] && command -v autopkgtest >/dev/null &&
     ! dpkg-query -W -f='${Status}' polity 2>/dev/null | grep -q ' installed$'; then
    status=0
    flock /run/lock/polity-autopkgtest sh -ec '
      dpkg -i "$1" >/dev/null
      status=0
      (cd "$2" && autopkgtest --output-dir "$3" --no-built-binaries polity_"$4".dsc -- null) || status=$?
      dpkg --purge polity >/dev/null
      exit $status' sh "$deb" "$packages" "$scratch/out" "$version" || status=$?
    [ $status = 0 ] || { echo "autopkgtest: status $status"; cat "$scratch/out/summary" 2>/dev/null; exit 1; }
    grep -q '^preface-and-glossary *PASS$' "$scratch/out/summary" || { cat "$scratch/out/summary"; exit 1; }
    cat "$scratch/out/summary"
  else
    echo "the autopkgtest's test run directly: autopkgtest runs it only as root, with polity not installed"
    dpkg -x "$deb" "$scratch"
    POLITY=$scratch/usr/games/polity /usr/bin/python3 "$test" >"$scratch/out" || { cat "$scratch/out"; exit 1; }
    grep -q '^the preface is drawn$' "$scratch/out" || { cat "$scratch/out"; exit 1; }
  fi
  ;;
reproducible)
  # Built in two folders, the same program: the same Build-ID, the same bytes.
  other=$7
  rm -rf "$scratch" && mkdir -p "$scratch/a" "$scratch/b"
  dpkg -x "$deb" "$scratch/a"
  dpkg -x "$other" "$scratch/b"
  id_a=$(readelf -n "$scratch/a/usr/games/polity" | sed -n 's/^ *Build ID: *//p')
  id_b=$(readelf -n "$scratch/b/usr/games/polity" | sed -n 's/^ *Build ID: *//p')
  echo "Build-ID here: $id_a; from the other folder: $id_b"
  [ -n "$id_a" ] && [ "$id_a" = "$id_b" ] || { echo "the Build-IDs differ"; exit 1; }
  cmp "$scratch/a/usr/games/polity" "$scratch/b/usr/games/polity" || { echo "the programs differ"; exit 1; }
  ;;
*)
  echo "unknown check $what"; exit 2
  ;;
esac
