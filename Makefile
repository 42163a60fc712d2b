# The two commands a newcomer runs: `make play` and `make test`.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
# The game plays the build list headless for a fixed stretch of game time.
PLAY_ARGS ?= --headless --seconds 12

.PHONY: deps build play test sanitize bench format clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	$(BUILD_DIR)/fireline $(PLAY_ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

bench: build
	$(BUILD_DIR)/fireline_bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
