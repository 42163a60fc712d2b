# The two commands a newcomer runs: `make play` and `make test`.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
# Without options the game opens its window when there is a display; with none it plays headless: the boot
# into the main menu, then the first mission played to its outcome by the player bot.
PLAY_ARGS ?=
DISPLAY_FOUND := $(strip $(DISPLAY)$(WAYLAND_DISPLAY))

.PHONY: deps build play test sanitize bench fuzz fuzz-run format clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
ifeq ($(strip $(PLAY_ARGS)),)
ifneq ($(DISPLAY_FOUND),)
	$(BUILD_DIR)/fireline --window
else
	$(BUILD_DIR)/fireline --headless --seconds 8
	$(BUILD_DIR)/fireline --headless --scene 2 --bot --skill 0.9
endif
else
	$(BUILD_DIR)/fireline $(PLAY_ARGS)
endif

test: build
	ctest --preset $(PRESET) -j $(JOBS)

sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

# Every benchmark, then the budget's figures beside their baselines from the same run.
bench: build
	$(BUILD_DIR)/fireline_bench --benchmark_out=$(BUILD_DIR)/bench.json --benchmark_out_format=json
	@python3 tools/bench_table.py $(BUILD_DIR)/bench.json

# libFuzzer targets, built with clang: the scene loader, the preference store's open path, the replay reader,
# input.json, the font and picture loaders, and the WAV and Ogg readers.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS (default 120) from the shipped assets; see scripts/fuzz-run.
fuzz-run: fuzz
	@scripts/fuzz-run

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
