# SPDX-License-Identifier: MIT
# The two commands: `make play` and `make test`; then `make install` (and `make uninstall`), `make package` and `make dist`.
BUILD ?= build
PREFIX ?= /usr/local
# cmake --build runs make beneath this one: no "Entering directory" lines before the game.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CONFIGURE = cmake -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=Release
FUZZ_SECONDS ?= 30
SOAK_SECONDS ?= 60
# A quiet configure, then its lines on what this machine lacks and the build leaves out.
CONFIGURE_QUIETLY = $(CONFIGURE) $(CMAKE_FLAGS) >/dev/null && cmake -E cat "$(BUILD)/left-out.txt"

.PHONY: all build play test install install-strip uninstall package dist bench fuzz clean

all: build

build:
	@$(CONFIGURE_QUIETLY)
	@cmake --build "$(BUILD)" -j$(JOBS)

# The game alone: none of the tests, fuzz targets or benchmarks, nor what they need.
play:
	@$(CONFIGURE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build "$(BUILD)" -j$(JOBS) --target polity
	@"$(BUILD)/polity"

# PREFIX (default /usr/local) and DESTDIR as usual: make install PREFIX=/usr DESTDIR=$PWD/stage
install:
	@$(CONFIGURE_QUIETLY)
	@cmake --build "$(BUILD)" -j$(JOBS) --target polity_installable
	@DESTDIR="$(DESTDIR)" cmake --install "$(BUILD)" --prefix "$(PREFIX)"

# As install, the program without its symbols (GNU's install-strip).
install-strip:
	@$(CONFIGURE_QUIETLY)
	@cmake --build "$(BUILD)" -j$(JOBS) --target polity_installable
	@DESTDIR="$(DESTDIR)" cmake --install "$(BUILD)" --prefix "$(PREFIX)" --strip

# What install put in place, with the same PREFIX and DESTDIR.
uninstall:
	@$(CONFIGURE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build "$(BUILD)" -j$(JOBS) --target polity_installable
	@scripts/uninstall "$(BUILD)" "$(PREFIX)"

# The Debian packages, built by dpkg-buildpackage from a clean copy of the tree under
# $(BUILD): $(BUILD)/polity_VERSION_ARCH.deb, its symbols in
# $(BUILD)/polity-dbgsym_VERSION_ARCH.deb, and the source package beside them.
# DEB_BUILD_OPTIONS=nocheck leaves the build-time tests out.
# Without dpkg-dev and debhelper nothing of it can run (the shell's own words only, here);
# with them, dpkg-buildpackage names any other Build-Depends missing.
package:
	@command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null || { \
	  echo "polity: make package needs dpkg-buildpackage and debhelper (Debian: dpkg-dev debhelper)," \
	    "then what debian/control lists under Build-Depends" >&2; exit 1; }
	@JOBS=$(JOBS) scripts/package "$(BUILD)"

# build/dist/: the source archive, the served folder as a zip, the one-file page, their
# SHA-256 sums; byte for byte the same from any clone of the same commit.
dist:
	@WEB_OUT="$(WEB_OUT)" scripts/dist "$(BUILD)/dist"

# The suite, then each fuzz target for a bounded time, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
test:
	@scripts/install-deps
	@scripts/install-web-deps
	@$(CONFIGURE) -DPOLITY_WERROR=ON -DPOLITY_REQUIRE_TESTS=ON -DPOLITY_SOAK_SECONDS=$(SOAK_SECONDS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build "$(BUILD)" -j$(JOBS)
	@ctest --test-dir "$(BUILD)" --output-on-failure -j$(JOBS)
	@scripts/fuzz $(FUZZ_SECONDS)
	@JOBS=$(JOBS) scripts/test-sanitized

bench:
	@scripts/bench --build-dir "$(BUILD)"

fuzz:
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf "$(BUILD)" build-asan build-fuzz build-web

-include web/web.mk
