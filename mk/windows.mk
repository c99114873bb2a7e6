# ---- Windows: the MinGW-w64 build of the library and its suites under Wine ----
# make windows-check: the cross Qt (built once into a cache outside the tree,
# scripts/cross-qt-windows), a Release cross build of the library, the demo
# and every suite in $(WINDOWS_DIR), then CTest runs them under Wine in a Wine
# prefix of that tree's own, with the Chinese locale (Wine's code page 936, as
# on the host's machines). WINDOWS_CMAKE passes extra cache options, e.g.
#   make windows-check WINDOWS_CMAKE=-DUSERLOG_WINDOWS_PIN_MODULE=OFF
.PHONY: windows-check windows-build windows-realinput-prepare windows-realinput windows-monkey

WINDOWS_DIR ?= build-windows
WINDOWS_CMAKE ?=
WINDOWS_LOCALE ?= zh_CN.UTF-8
WINDOWS_PREFIX = $(CURDIR)/$(WINDOWS_DIR)/wine-prefix
# Wine's own start-up (the prefix, wineserver) under the suites' locale and
# with its chatter off.
WINDOWS_WINE_ENV = LANG=$(WINDOWS_LOCALE) LC_ALL=$(WINDOWS_LOCALE) WINEPREFIX=$(WINDOWS_PREFIX) \
	WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

windows-build:
	@./scripts/install-deps windows
	@./scripts/windows-locale $(WINDOWS_LOCALE)
	@qt=$$(./scripts/cross-qt-windows) && mkdir -p $(WINDOWS_DIR) \
		&& cmake -S . -B $(WINDOWS_DIR) -DCMAKE_BUILD_TYPE=Release \
			-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
			-DUSERLOG_WINDOWS_QT="$$qt" -DUSERLOG_WINEPREFIX=$(WINDOWS_PREFIX) \
			$(WINDOWS_CMAKE) >$(WINDOWS_DIR)/configure.log 2>&1 \
		|| { cat $(WINDOWS_DIR)/configure.log; exit 1; }
	@cmake --build $(WINDOWS_DIR) -j $(JOBS) >$(WINDOWS_DIR)/build.log 2>&1 \
		|| { grep -E 'error|Error' $(WINDOWS_DIR)/build.log | head -n 40; tail -n 20 $(WINDOWS_DIR)/build.log; exit 1; }
	@echo "windows-check: built $(WINDOWS_DIR) ($$(grep -c 'warning:' $(WINDOWS_DIR)/build.log) compiler warnings)"

windows-check: windows-build
	@[ -f $(WINDOWS_PREFIX)/system.reg ] || { $(WINDOWS_WINE_ENV) /usr/lib/wine/wine64 wineboot --init \
		>$(WINDOWS_DIR)/wineboot.log 2>&1 && $(WINDOWS_WINE_ENV) /usr/lib/wine/wineserver -w; } \
		|| { cat $(WINDOWS_DIR)/wineboot.log; exit 1; }
	@cd $(WINDOWS_DIR) && status=0; $(WINDOWS_WINE_ENV) ctest --output-on-failure -j $(JOBS) \
		>ctest.log 2>&1 || status=$$?; \
		$(WINDOWS_WINE_ENV) /usr/lib/wine/wineserver -k 2>/dev/null; \
		if [ $$status -ne 0 ]; then cat ctest.log; else grep -E 'tests passed|Not Run|Disabled|Skipped' ctest.log; fi; \
		exit $$status

# ---- Windows under real input ------------------------------------------------
# make windows-realinput: the Windows real-input tier. Qt's example programs
# cross-built once into a folder next to the cross Qt
# (scripts/cross-qt-examples-windows, reused while its stamp matches), a Wine
# prefix of the tier's own, and tst_windows_realinput of the Linux build
# ($(BUILD_DIR)), which drives the Windows programs under Wine on Xvfb and
# openbox with xdotool and compares their records whole (its cases of this
# tier alone also run on Linux). WINDOWS_REALINPUT_PLATFORMS=windows runs the
# Windows rows only, =all every case on both platforms.
# make windows-monkey: seeded random input into two of those programs under
# Wine through userlog-run.exe (WINDOWS_MONKEY_MINUTES, SEED).
WINDOWS_REALINPUT_PREFIX = $(CURDIR)/$(WINDOWS_DIR)/wine-realinput
WINDOWS_REALINPUT_PLATFORMS ?= both
WINDOWS_MONKEY_MINUTES ?= 2
WINDOWS_MONKEY_SEED ?= 24
WINDOWS_REALINPUT_ENV = LANG=$(WINDOWS_LOCALE) LC_ALL=$(WINDOWS_LOCALE) WINEPREFIX=$(WINDOWS_REALINPUT_PREFIX) \
	WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

windows-realinput-prepare: windows-build
	@./scripts/install-deps base realinput windows
	@qt=$$(./scripts/cross-qt-windows) && ./scripts/cross-qt-examples-windows "$$qt" >/dev/null
	@[ -f $(WINDOWS_REALINPUT_PREFIX)/system.reg ] || { $(WINDOWS_REALINPUT_ENV) /usr/lib/wine/wine64 wineboot --init \
		>$(WINDOWS_DIR)/wineboot-realinput.log 2>&1 && $(WINDOWS_REALINPUT_ENV) /usr/lib/wine/wineserver -w; } \
		|| { cat $(WINDOWS_DIR)/wineboot-realinput.log; exit 1; }

windows-realinput: windows-realinput-prepare configure
	@$(call quietly,build-windows-realinput.log,cmake --build $(BUILD_DIR) --target tst_windows_realinput -j $(JOBS))
	@qt=$$(./scripts/cross-qt-windows) && examples=$$(./scripts/cross-qt-examples-windows "$$qt") \
		&& cd $(BUILD_DIR)/tests/realinput && $(WINDOWS_REALINPUT_ENV) USERLOG_WINDOWS_QT="$$qt" \
			USERLOG_WINDOWS_EXAMPLES="$$examples" USERLOG_WINDOWS_BUILD=$(CURDIR)/$(WINDOWS_DIR) \
			USERLOG_REALINPUT_PLATFORMS=$(WINDOWS_REALINPUT_PLATFORMS) QT_QPA_PLATFORM=offscreen \
			./tst_windows_realinput

windows-monkey: windows-realinput-prepare
	@qt=$$(./scripts/cross-qt-windows) && examples=$$(./scripts/cross-qt-examples-windows "$$qt") \
		&& $(WINDOWS_REALINPUT_ENV) USERLOG_WINDOWS_QT="$$qt" ./scripts/windows-monkey --build $(WINDOWS_DIR) \
			--examples "$$examples" --minutes $(WINDOWS_MONKEY_MINUTES) --seed $(WINDOWS_MONKEY_SEED)
