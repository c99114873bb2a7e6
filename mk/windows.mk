# ---- Windows: the MinGW-w64 build of the library and its suites under Wine ----
# make windows-check: the cross Qt (built once into a cache outside the tree,
# scripts/cross-qt-windows), a Release cross build of the library, the demo
# and every suite in $(WINDOWS_DIR), then CTest runs them under Wine in a Wine
# prefix of that tree's own, with the Chinese locale (Wine's code page 936, as
# on the host's machines). WINDOWS_CMAKE passes extra cache options, e.g.
#   make windows-check WINDOWS_CMAKE=-DUSERLOG_WINDOWS_PIN_MODULE=OFF
.PHONY: windows-check windows-build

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
