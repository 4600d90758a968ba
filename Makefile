# The two commands of the README: `make run` and `make test`.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build program run test bench fuzz soak lint format clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

# Everything: the program, the sample data, the tests and the benchmarks.
build: configure
	@cmake --build --preset $(PRESET)

# What a player needs, and no more: the program and the sample data it plays.
program: configure
	@cmake --build --preset $(PRESET) --target harrowmerefen sample_resources

# DATA=folder plays another resource folder (its metadata files and gravelorn/) instead of the
# sample data: a copy of the program beside a link to that folder, which then comes first.
run: program
ifdef DATA
	@mkdir -p $(BUILD_DIR)/play
	@cp -f $(BUILD_DIR)/harrowmerefen $(BUILD_DIR)/play/harrowmerefen
	@ln -sfn "$(abspath $(DATA))" $(BUILD_DIR)/play/resources
	$(BUILD_DIR)/play/harrowmerefen
else
	$(BUILD_DIR)/harrowmerefen
endif

test: build
	@bash scripts/with-xvfb ctest --preset $(PRESET)

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; bash scripts/with-xvfb $$b --benchmark_min_time=0.2; done

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@bash scripts/run-fuzz build/fuzz/fuzz $(FUZZ_SECONDS)

# The fight's headers kept off the framework and the store (check-includes), then clang-tidy
# over src/ and tools/ (.clang-tidy); format checks the tree against .clang-format.
lint: build
	@bash scripts/check-includes $(BUILD_DIR)
	@bash scripts/lint $(BUILD_DIR)

format:
	@bash scripts/check-format

# 1,000,000 logic steps of four knights with random controls under ASan and UBSan.
SOAK_STEPS ?= 1000000
soak: deps
	@cmake --preset asan-ubsan >/dev/null
	@cmake --build --preset asan-ubsan --target fight_soak sample_resources
	@build/asan-ubsan/soak/fight_soak build/asan-ubsan/resources $(SOAK_STEPS)

clean:
	rm -rf build
