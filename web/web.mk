# SPDX-License-Identifier: MIT
# The browser edition, included by the top-level Makefile.
#   make web            builds the static folder $(WEB_OUT), with polity.html in it
#   make web-play       builds it and serves it on 127.0.0.1
#   make web-lighthouse builds it and measures it with Lighthouse's mobile profile
#   make web-firstscreen builds it and times the game's first screen against a floor page
#   make web-chartscreen builds it and times a chart's link against a floor page
WEB_BUILD ?= build-web
WEB_OUT ?= $(or $(BUILD),build)/web
WEB_PORT ?= 8080
# Debian's Emscripten finds its JavaScript optimizer's parser (acorn) there.
WEB_ENV = NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}
# The icon is drawn from the screen font with fontTools (Debian's python3, when another
# python3 comes first on the path).
WEB_PYTHON ?= $(shell for p in python3 /usr/bin/python3; do $$p -c 'import fontTools' 2>/dev/null && { echo $$p; break; }; done)

.PHONY: web web-play web-lighthouse web-firstscreen web-chartscreen

web:
	@command -v emcmake >/dev/null || { echo "make web needs Emscripten (Debian package emscripten)" >&2; exit 1; }
	@[ -n "$(WEB_PYTHON)" ] || { echo "make web needs python3 with fontTools (Debian package python3-fonttools)" >&2; exit 1; }
	@scripts/install-web-deps
	@$(WEB_ENV) emcmake cmake -S . -B "$(WEB_BUILD)" -DCMAKE_BUILD_TYPE=Release -DPOLITY_WERROR=ON $(WEB_CMAKE_FLAGS) >/dev/null
	@$(WEB_ENV) cmake --build "$(WEB_BUILD)" -j$(or $(JOBS),2) --target polity_site
	@mkdir -p "$(WEB_BUILD)/icons"
	@$(WEB_PYTHON) web/draw_icon.py --require-png --svg "$(WEB_BUILD)/icons/icon.svg" \
	  --png 192 "$(WEB_BUILD)/icons/icon-192.png" --png 512 "$(WEB_BUILD)/icons/icon-512.png"
	@node web/make_site.mjs --from "$(WEB_BUILD)/site" --icons "$(WEB_BUILD)/icons" --out "$(WEB_OUT)"
	@echo "web: $(WEB_OUT)/ and $(WEB_OUT)/polity.html"

web-play: web
	@node web/serve.mjs "$(WEB_OUT)" $(WEB_PORT)

# Lighthouse (pinned in web/lighthouse/package-lock.json, installed there on first use)
# against the served folder, LIGHTHOUSE_RUNS fresh runs, medians printed. Not part of
# `make test`: it takes a minute or more.
LIGHTHOUSE_RUNS ?= 3
web-lighthouse: web
	@cd web/lighthouse && node -e 'process.exit(require("./node_modules/lighthouse/package.json").version === require("./package-lock.json").packages["node_modules/lighthouse"].version ? 0 : 1)' 2>/dev/null \
	  || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
	@CHROME_PATH=$${CHROME_PATH:-$$(command -v chromium)} node web/lighthouse/run.mjs "$(WEB_OUT)" $(LIGHTHOUSE_RUNS)

# The game's first screen and first key against a floor page (the same screen as static
# text in the same inline first-screen font), three throttled profiles, FIRSTSCREEN_RUNS loads of each in turn,
# medians printed. Not part of `make test`: a few minutes.
FIRSTSCREEN_RUNS ?= 5
web-firstscreen: web
	@cd web && node firstscreen.mjs $(abspath $(WEB_OUT)) $(FIRSTSCREEN_RUNS)

# A chart's link (charts.html#chart=CHARTSCREEN_KEY) against a floor page of the same
# chart as static text in the same font, two throttled profiles. Not part of `make test`.
CHARTSCREEN_RUNS ?= 5
CHARTSCREEN_KEY ?= united-kingdom
web-chartscreen: web
	@cd web && node chartscreen.mjs $(abspath $(WEB_OUT)) $(CHARTSCREEN_RUNS) $(CHARTSCREEN_KEY)
