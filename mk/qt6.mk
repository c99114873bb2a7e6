# ---- Qt 6 ----------------------------------------------------------------------
# make test QT=6 (or make test-qt6), make demo QT=6: the same tree built
# against Qt 6 in a build directory of its own, build-qt6, after the Qt 6
# packages (scripts/deps/qt6) are installed. The Qt 6 suite also compares the
# demo's and the preload try-out's records with those of the Qt 5 build
# (QT5_BUILD_DIR, default build/), whose programs it builds first.
.PHONY: deps-qt6 test-qt6 qt5-demo

QT5_BUILD_DIR ?= build

ifeq ($(QT),6)
ifeq ($(origin BUILD_DIR),file)
BUILD_DIR := build-qt6
endif
QT_CMAKE_ARGS = -DUSERLOG_COMPARE_BUILD=$(abspath $(QT5_BUILD_DIR))
deps: deps-qt6
test: qt5-demo
endif

deps-qt6:
	@./scripts/install-deps qt6

test-qt6:
	@$(MAKE) --no-print-directory test QT=6

# The Qt 5 demo and preload try-out that the Qt 6 suite compares its records
# with.
qt5-demo:
	@$(MAKE) --no-print-directory configure QT=5 BUILD_DIR=$(QT5_BUILD_DIR)
	@cmake --build $(QT5_BUILD_DIR) --target userlog-demo userlog-preload userlog-tryout-host -j $(JOBS)
