# The two commands: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

.PHONY: all build play test clean

all: build

build:
	@$(CONFIGURE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

play: build
	@./$(BUILD)/polity

test:
	@scripts/install-deps
	@scripts/install-web-deps
	@$(CONFIGURE) -DPOLITY_WERROR=ON -DPOLITY_REQUIRE_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)

-include web/web.mk
