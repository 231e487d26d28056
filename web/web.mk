# The browser edition, included by the top-level Makefile.
#   make web       builds the static folder $(WEB_OUT)
#   make web-play  builds it and serves it on 127.0.0.1
WEB_BUILD ?= build-web
WEB_OUT ?= $(or $(BUILD),build)/web
WEB_PORT ?= 8080
# Debian's Emscripten finds its JavaScript optimizer's parser (acorn) there.
WEB_ENV = NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}

.PHONY: web web-play

web:
	@command -v emcmake >/dev/null || { echo "make web needs Emscripten (Debian package emscripten)" >&2; exit 1; }
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DPOLITY_WERROR=ON $(WEB_CMAKE_FLAGS) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(or $(JOBS),2) --target polity_site
	@rm -rf $(WEB_OUT) && mkdir -p $(WEB_OUT) && cp -R $(WEB_BUILD)/site/. $(WEB_OUT)/
	@echo "web: $(WEB_OUT)/"

web-play: web
	@node web/serve.mjs $(WEB_OUT) $(WEB_PORT)
