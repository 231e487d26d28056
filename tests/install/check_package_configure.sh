#!/bin/sh
# SPDX-License-Identifier: MIT
# make package configures its build folder for Debian's package, libstdc++ shared, even
# when that folder was configured before for the portable program: the cache keeps an
# option from one configure to the next.
# Usage: check_package_configure.sh SOURCE_DIR SCRATCH
set -eu
source=$1 scratch=$2
rm -rf "$scratch"
cmake -S "$source" -B "$scratch" -DPOLITY_LINKS_STATIC_LIBSTDCXX=ON >/dev/null
# The configure step of the package target as make would run it, and nothing after it.
configure=$(make -s -n -C "$source" package BUILD="$scratch" | grep -m 1 '^cmake -S ')
(cd "$source" && sh -c "$configure")
grep -qx 'POLITY_LINKS_STATIC_LIBSTDCXX:BOOL=OFF' "$scratch/CMakeCache.txt" ||
  { echo "make package keeps: $(grep '^POLITY_LINKS_STATIC_LIBSTDCXX' "$scratch/CMakeCache.txt")"; exit 1; }
echo "make package configures libstdc++ shared: ok"
