# The two everyday commands: `make run` and `make test`. Both install what they need first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
SIM_PORT ?= 5025
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
BENCH_ARGS ?=

.PHONY: all deps deps-fuzz configure build test sanitize run bench fuzz package clean

all: build

deps:
	bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The whole suite, then the readers of outside input and the simulator again under
# AddressSanitizer and UndefinedBehaviorSanitizer (in $(SANITIZE_DIR)).
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600
	bash scripts/run-sanitized-tests.sh $(SANITIZE_DIR) $(JOBS)

# The whole suite under both sanitizers, in the same tree.
sanitize: deps
	bash scripts/run-sanitized-tests.sh $(SANITIZE_DIR) $(JOBS) --all

run: build
	bash scripts/run-with-simulator.sh $(BUILD_DIR) $(SIM_PORT)

# Each fuzz target runs FUZZ_SECONDS on a copy of its corpus; a new crash fails.
deps-fuzz:
	bash scripts/install-deps.sh clang libclang-rt-14-dev llvm-14

$(FUZZ_BUILD_DIR)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQUORVEL_FUZZ=ON -DQUORVEL_WARNINGS_AS_ERRORS=OFF

fuzz: deps-fuzz $(FUZZ_BUILD_DIR)/build.ninja
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_targets
	bash scripts/run-fuzz.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

# A .deb of the three programs and their files, in $(BUILD_DIR).
package: build
	bash scripts/install-deps.sh dpkg-dev
	cmake --build $(BUILD_DIR) --target package

# BENCH_ARGS=--full runs the soak its full length; --instructions adds callgrind counts.
bench: build
	bash scripts/install-deps.sh valgrind
	bash scripts/run-benchmarks.sh $(BUILD_DIR) $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_BUILD_DIR)
