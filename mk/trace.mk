# ---- The trace viewer -------------------------------------------------------
# The demo's trace, a killed demo's trace and a preloaded Qt example's trace
# opened in speedscope (npm) in headless Chromium; the screenshot of the demo's
# trace is written to docs/trace-viewer.png (the README shows it).
.PHONY: trace-viewer

trace-viewer: configure
	@./scripts/install-deps base viewer
	@cmake --build $(BUILD_DIR) --target userlog-demo userlog-preload -j $(JOBS) >/dev/null
	@sh tests/viewer/run.sh . $(BUILD_DIR)
