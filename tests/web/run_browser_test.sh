#!/bin/sh
# SPDX-License-Identifier: MIT
# run_browser_test.sh build|test|page|companion|delivery|stop_focus_touch|sizes|first_paint|colours_motion_panel|study|study_print|practice SOURCE_DIR SITE_DIR
# build: `make web` into SITE_DIR. test: the Playwright test against SITE_DIR. page: the
# phone, keypad, keyboard and accessibility test against SITE_DIR. companion: the English
# companion against SITE_DIR. delivery: polity.html from disk, load failures, offline play
# and a rebuild, against SITE_DIR. stop_focus_touch: Stop asking once, focus and touch; sizes: the
# grid's cell at every width, scale and zoom; colours_motion_panel: forced colours, reduced motion and the
# English panel on a phone; study: the study view (charts.html, polity.html's, Charts
# from the game) against the golden perfect game; study_print: the study view on paper
# (print emulation and PDF on A4 and US Letter, print all); practice: one level played
# alone (#practice=KEY); each against SITE_DIR.
# Exit 77 (skipped) when a tool the browser edition needs is not installed.
set -eu
step=$1 src=$2 site=$3
skip() { echo "skipped: $*"; exit 77; }

command -v emcmake >/dev/null 2>&1 || skip "no Emscripten (Debian package emscripten)"
command -v node >/dev/null 2>&1 || skip "no Node.js (Debian package nodejs)"
command -v chromium >/dev/null 2>&1 || [ -n "${POLITY_CHROMIUM:-}" ] || skip "no chromium (Debian package chromium)"

case $step in
  build)
    exec make -C "$src" --no-print-directory web WEB_OUT="$site"
    ;;
  test|page|companion|delivery|stop_focus_touch|sizes|first_paint|colours_motion_panel|study|study_print|practice) ;;
  *)
    echo "usage: run_browser_test.sh build|test|page|companion|delivery|stop_focus_touch|sizes|first_paint|colours_motion_panel|study|study_print|practice SOURCE_DIR SITE_DIR" >&2
    exit 2
    ;;
esac

# Every test drives the browser with playwright-core; the page and companion tests run axe-core too.
[ -d "$src/web/node_modules/playwright-core" ] || skip "playwright-core not installed (scripts/install-web-deps)"
# Chromium, under a locale that is not UTF-8, cannot use a profile (made in TMPDIR)
# whose path is not ASCII: the page's storage fails. Such a TMPDIR is left for the
# system's default.
if printf '%s' "${TMPDIR-}" | LC_ALL=C grep -q '[^ -~]'; then unset TMPDIR; fi
golden=$src/tests/game/golden
out=$(dirname "$site")/web-test
cd "$src/web"
case $step in
  test)
    chars="$src/build-web/src/host/web/screen-font-chars.txt"
    set -- --site "$site" --golden "$golden" --out "$out"
    if [ -f "$chars" ]; then set -- "$@" --font-chars "$chars"; fi
    exec node browser_test.mjs "$@"
    ;;
  page|companion)
    [ -d "$src/web/node_modules/axe-core" ] || skip "axe-core not installed (scripts/install-web-deps)"
    exec node "${step}_test.mjs" --site "$site" --golden "$golden/hong_kong_1989_keypad.txt" --out "$out"
    ;;
  stop_focus_touch|sizes|colours_motion_panel)
    [ -d "$src/web/node_modules/axe-core" ] || skip "axe-core not installed (scripts/install-web-deps)"
    exec node "${step}_test.mjs" --site "$site" --out "$out"
    ;;
  first_paint)
    exec node first_paint_test.mjs --site "$site"
    ;;
  study)
    [ -d "$src/web/node_modules/axe-core" ] || skip "axe-core not installed (scripts/install-web-deps)"
    exec node study_test.mjs --site "$site" --golden "$golden/perfect_game.txt"
    ;;
  study_print)
    exec node study_print_test.mjs --site "$site"
    ;;
  practice)
    [ -d "$src/web/node_modules/axe-core" ] || skip "axe-core not installed (scripts/install-web-deps)"
    exec node practice_test.mjs --site "$site" --golden "$src/tests/study/golden/practice_united_kingdom.txt" \
      --terminal-golden "$src/tests/terminal/golden/practice_united_kingdom.txt" --game-golden "$golden/perfect_game.txt"
    ;;
  delivery)
    exec node delivery_test.mjs --site "$site" --compiled "$src/build-web/site" --icons "$src/build-web/icons" \
      --golden "$golden/hong_kong_1989_mixed.txt"
    ;;
esac
