# ---- Real input ----------------------------------------------------------------
# realinput: the tests that drive real widgets through a real X server (Xvfb,
# openbox, xdotool), in the suite's own host and in Qt's example programs.
# make test runs them too; this target runs only them.
# realinput-stress: the same tier three times in a row while a busy loop
# keeps every core busy (scripts/realinput-stress); passes only when all
# three runs pass.
# monkey: seeded random input into Qt's example programs with the library
# preloaded under AddressSanitizer and UBSan (make monkey MINUTES=10 SEED=7),
# in the sanitizer tree of make sanitize.
.PHONY: realinput realinput-stress monkey

MINUTES ?= 3
SEED ?= 14

realinput: configure
	@./scripts/install-deps base realinput
	@cmake --build $(BUILD_DIR) --target tst_realinput -j $(JOBS)
	@cd $(BUILD_DIR) && ctest --output-on-failure -L realinput

realinput-stress: configure
	@./scripts/install-deps base realinput
	@$(call quietly,build-realinput.log,cmake --build $(BUILD_DIR) --target tst_realinput userlog-privacy-host -j $(JOBS))
	@./scripts/realinput-stress --build $(BUILD_DIR)

monkey:
	@./scripts/install-deps base sanitize realinput
	@cmake -S . -B $(SANITIZE_DIR) $(SANITIZE_CMAKE) -DUSERLOG_SANITIZE=address,undefined >/dev/null
	@cmake --build $(SANITIZE_DIR) --target TRVUserActionLog userlog-preload userlog-widget-probe -j $(JOBS)
	@./scripts/monkey --build $(SANITIZE_DIR) --minutes $(MINUTES) --seed $(SEED)
