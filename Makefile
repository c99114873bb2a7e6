# Front door of the project. Every target first makes sure the Debian
# packages it needs are installed.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test demo bench clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Builds only what the demo needs (the library and the demo host), then runs
# the scripted session headless.
demo: configure
	@cmake --build $(BUILD_DIR) --target userlog-demo -j $(JOBS)
	@$(BUILD_DIR)/demo/userlog-demo

# Hot-path benchmarks: a release build of its own, one run, one table of
# ratios (library against Qt alone and against Qt's do-nothing spy path).
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DUSERLOG_BENCH=ON >/dev/null
	@cmake --build build-bench --target userlog-bench -j $(JOBS)
	@QT_QPA_PLATFORM=offscreen build-bench/bench/userlog-bench

clean:
	rm -rf $(BUILD_DIR)
