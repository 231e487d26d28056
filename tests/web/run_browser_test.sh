#!/bin/sh
# run_browser_test.sh build|test|page|companion|delivery SOURCE_DIR SITE_DIR
# build: `make web` into SITE_DIR. test: the Playwright test against SITE_DIR. page: the
# phone, keypad, keyboard and accessibility test against SITE_DIR. companion: the English
# companion against SITE_DIR. delivery: polity.html from disk, load failures, offline play
# and a rebuild, against SITE_DIR.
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
  test)
    [ -d "$src/web/node_modules/playwright-core" ] || skip "playwright-core not installed (scripts/install-web-deps)"
    chars="$src/build-web/src/host/web/screen-font-chars.txt"
    cd "$src/web"
    set -- --site "$site" --golden "$src/tests/game/golden" --out "$(dirname "$site")/web-test"
    if [ -f "$chars" ]; then set -- "$@" --font-chars "$chars"; fi
    exec node browser_test.mjs "$@"
    ;;
  page)
    [ -d "$src/web/node_modules/playwright-core" ] || skip "playwright-core not installed (scripts/install-web-deps)"
    [ -d "$src/web/node_modules/axe-core" ] || skip "axe-core not installed (scripts/install-web-deps)"
    cd "$src/web"
    exec node page_test.mjs --site "$site" --golden "$src/tests/game/golden/hong_kong_1989_keypad.txt" \
      --out "$(dirname "$site")/web-test"
    ;;
  companion)
    [ -d "$src/web/node_modules/playwright-core" ] || skip "playwright-core not installed (scripts/install-web-deps)"
    [ -d "$src/web/node_modules/axe-core" ] || skip "axe-core not installed (scripts/install-web-deps)"
    cd "$src/web"
    exec node companion_test.mjs --site "$site" --golden "$src/tests/game/golden/hong_kong_1989_keypad.txt" \
      --out "$(dirname "$site")/web-test"
    ;;
  delivery)
    [ -d "$src/web/node_modules/playwright-core" ] || skip "playwright-core not installed (scripts/install-web-deps)"
    cd "$src/web"
    exec node delivery_test.mjs --site "$site" --compiled "$src/build-web/site" --icons "$src/build-web/icons" \
      --golden "$src/tests/game/golden/hong_kong_1989_mixed.txt"
    ;;
esac
echo "usage: run_browser_test.sh build|test|page|companion|delivery SOURCE_DIR SITE_DIR" >&2
exit 2
