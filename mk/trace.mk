# ---- The trace viewer -------------------------------------------------------
# The demo's trace, a killed demo's trace and a preloaded Qt example's trace
# opened in speedscope (npm) in headless Chromium; the screenshot of the demo's
# trace is written into the build tree. trace-viewer-picture renews the
# README's picture, docs/trace-viewer.png, from it.
.PHONY: trace-viewer trace-viewer-picture

trace-viewer: configure
	@./scripts/install-deps base viewer
	@cmake --build $(BUILD_DIR) --target userlog-demo userlog-preload -j $(JOBS) >/dev/null
	@sh tests/viewer/run.sh . $(BUILD_DIR)

trace-viewer-picture: trace-viewer
	@cp $(BUILD_DIR)/trace-viewer/trace-viewer.png docs/trace-viewer.png
	@echo "docs/trace-viewer.png renewed"

# ---- The report page ---------------------------------------------------------
# userlog-report's pages (the demo's records, a made-up month of 200 users) in
# headless Chromium, every chart checked drawn; the checks write into the
# build tree. report-picture renews the README's picture, docs/report.png.
.PHONY: report-viewer report-picture

report-viewer: configure
	@./scripts/install-deps base viewer
	@cmake --build $(BUILD_DIR) --target userlog-demo userlog-report -j $(JOBS) >/dev/null
	@sh tests/viewer/report.sh . $(BUILD_DIR)

report-picture: configure
	@./scripts/install-deps base viewer
	@cmake --build $(BUILD_DIR) --target userlog-demo userlog-report -j $(JOBS) >/dev/null
	@sh tests/viewer/report.sh . $(BUILD_DIR) $(CURDIR)/docs/report.png
