#!/bin/sh
# SPDX-License-Identifier: MIT
# The 16, 24, 32 and 48 pixel icons that `cmake --install` puts in the icon theme are the ones
# drawn for their size.
# Usage: check_small_icons.sh PYTHON CHECK_SCRIPT BUILD_DIR SCRATCH
set -eu
python=$1 check=$2 build=$3 scratch=$4
rm -rf "$scratch"
DESTDIR="$scratch" cmake --install "$build" --prefix /usr >/dev/null
icons=$scratch/usr/share/icons/hicolor
"$python" "$check" 16 "$icons/16x16/apps/polity.png" 24 "$icons/24x24/apps/polity.png" \
  32 "$icons/32x32/apps/polity.png" 48 "$icons/48x48/apps/polity.png"
