# Front door of the project. Every target first makes sure the Debian
# packages it needs are installed (scripts/install-deps GROUP..., the groups
# in scripts/deps/). Targets of one area each live in mk/<area>.mk.

BUILD_DIR ?= build
QT ?= 5
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Configure and build steps print nothing unless they fail: their output
# goes to a log in the build directory that is shown only then. make's
# "Entering directory" lines stay off in the builds make starts.
MAKEFLAGS += --no-print-directory
# $(call quietly,LOG,COMMAND)
quietly = $(2) >$(BUILD_DIR)/$(1) 2>&1 || { cat $(BUILD_DIR)/$(1); exit 1; }

.PHONY: all deps configure build test demo bench clean

all: build

deps:
	@./scripts/install-deps base realinput

# A tree that is configured already keeps its own configuration (its Qt, its
# build type) unless QT is named on the command line or in the environment:
# `make demo BUILD_DIR=<a Qt 6 tree>` builds that tree as it is.
ifeq ($(origin QT),file)
RECONFIGURE = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,yes)
else
RECONFIGURE = yes
endif

configure: deps
	@mkdir -p $(BUILD_DIR)
	@$(if $(RECONFIGURE),$(call quietly,configure.log,cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUSERLOG_QT_MAJOR=$(QT) $(QT_CMAKE_ARGS)),true)

build: configure
	@$(call quietly,build.log,cmake --build $(BUILD_DIR) -j $(JOBS))

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Builds only what the demo needs (the library and the demo host), then runs
# the scripted session headless.
demo: configure
	@$(call quietly,build-demo.log,cmake --build $(BUILD_DIR) --target userlog-demo -j $(JOBS))
	@$(BUILD_DIR)/demo/userlog-demo

# Hot-path benchmarks: a release build of its own, one run, one table of
# ratios (library against Qt alone and against Qt's do-nothing spy path);
# then userlog-report's time and peak memory for a million records.
bench:
	@./scripts/install-deps base bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DUSERLOG_BENCH=ON >/dev/null
	@cmake --build build-bench --target userlog-bench -j $(JOBS) >build-bench/build.log 2>&1 \
		|| { cat build-bench/build.log; exit 1; }
	@QT_QPA_PLATFORM=offscreen build-bench/bench/userlog-bench
	@cmake --build build-bench --target userlog-report -j $(JOBS) >build-bench/build-report.log 2>&1 \
		|| { cat build-bench/build-report.log; exit 1; }
	@python3 bench/report/report-bench.py build-bench .

clean:
	rm -rf $(BUILD_DIR)

# ---- Sanitizers, fuzzing and the long run ------------------------------------
# Each sanitizer build has a tree of its own, built with clang.
.PHONY: sanitize tsan fuzz longrun

SANITIZE_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
SUPPRESSIONS := $(CURDIR)/scripts/sanitizer-suppressions
SANITIZE_CMAKE = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
# Full unwinding on malloc: Qt has no frame pointers, and leak stacks must
# reach Qt's own modules for the suppressions to tell Qt's leaks from ours.
ASAN_RUN = ASAN_OPTIONS=fast_unwind_on_malloc=0:strict_string_checks=1:check_initialization_order=1 \
	LSAN_OPTIONS=suppressions=$(SUPPRESSIONS).lsan \
	UBSAN_OPTIONS=print_stacktrace=1:suppressions=$(SUPPRESSIONS).ubsan \
	USERLOG_LONGRUN_ACTIONS=2000
# Not in the sanitizer run: the hosts built outside this tree by the system
# compiler (against the installed package, or with an uninstrumented library
# of their own build) and the preloaded Qt example programs cannot load an
# instrumented library or do not test it (make monkey runs the examples with
# the sanitizer runtime preloaded); the allocation-count test puts its own
# malloc in place of the sanitizer's; make demo's own output is checked once,
# in the plain build.
SANITIZE_EXCLUDE = ^(demo_minimal_host|demo_quiet_make|integration_.*|demo_preload_xdotool|tst_realinput|tst_realinput_inventory|realinput_.*|tst_perf_allocations)$$

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
# The demo session and the tests that run the demo run in a second pass
# without leak checking (so also without the slow unwinding): the demo host
# never deletes the project database it hands to the service, and its
# script waits on the platform's window activation, which a slowed-down run
# can outpace.
sanitize:
	@./scripts/install-deps base sanitize
	@cmake -S . -B $(SANITIZE_DIR) $(SANITIZE_CMAKE) -DUSERLOG_SANITIZE=address,undefined >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && $(ASAN_RUN) ctest --output-on-failure -j $(JOBS) \
		-E '$(SANITIZE_EXCLUDE)|^tst_demo_(session|inventory|report)$$'
	@cd $(SANITIZE_DIR) && $(ASAN_RUN) ASAN_OPTIONS=detect_leaks=0 \
		ctest --output-on-failure -R '^tst_demo_(session|inventory|report)$$'

# The thread tests under ThreadSanitizer. Qt is not instrumented: its own
# calls of memory functions are not checked (its futex locks are invisible
# to ThreadSanitizer); every access of instrumented code is.
TSAN_TESTS = tst_reliability_threads tst_capture_hook
tsan:
	@./scripts/install-deps base sanitize
	@cmake -S . -B $(TSAN_DIR) $(SANITIZE_CMAKE) -DUSERLOG_SANITIZE=thread >/dev/null
	@cmake --build $(TSAN_DIR) --target $(TSAN_TESTS) -j $(JOBS)
	@cd $(TSAN_DIR) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$(SUPPRESSIONS).tsan" \
		ctest --output-on-failure -R '^(tst_reliability_threads|tst_capture_hook)$$'

# Every libFuzzer target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600).
fuzz:
	@./scripts/install-deps base sanitize
	@cmake -S . -B $(FUZZ_DIR) $(SANITIZE_CMAKE) -DUSERLOG_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz-targets -j $(JOBS)
	@./fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The long run of the test suite on its own: 100,000 scripted user actions
# through the test host, with the memory figures at 10,000 and at the end.
longrun: configure
	@cmake --build $(BUILD_DIR) --target tst_reliability_longrun -j $(JOBS)
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen USERLOG_LONGRUN_ACTIONS=100000 \
		tests/tst_reliability_longrun

# ---- Targets of their own areas ------------------------------------------------
include $(sort $(wildcard mk/*.mk))
