#!/bin/sh
# SPDX-License-Identifier: MIT
# The manual page as a packager expects it: its header and footer name polity and its
# version (not the system it was formatted on), and it has the sections that say where
# to read more, who wrote it, where to report bugs and under what terms it is shared.
# Usage: check_manual_sections.sh MANDOC PAGE VERSION BUG_URL
set -eu
mandoc=$1 page=$2 version=$3 bug_url=$4
text=$(MANWIDTH=80 "$mandoc" -T ascii "$page" | col -bx)
footer=$(printf '%s\n' "$text" | sed '/^ *$/d' | tail -n 1)
case $footer in
"polity $version "*" polity $version") ;;
*) echo "the footer does not name polity $version: $footer"; exit 1 ;;
esac
for section in 'SEE ALSO' AUTHORS BUGS COPYRIGHT; do
  printf '%s\n' "$text" | grep -qx "$section" || { echo "no $section section"; exit 1; }
done
# BUGS names the issue tracker.
printf '%s\n' "$text" | sed -n '/^BUGS$/,/^[A-Z]/p' | grep -qF "$bug_url" ||
  { echo "BUGS does not name $bug_url"; exit 1; }
echo "manual page sections: ok"
