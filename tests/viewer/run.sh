#!/bin/sh
# The trace writer against a real trace viewer: speedscope (npm, the versions
# pinned in tests/viewer/package-lock.json) in headless Chromium opens
#   1. the demo session's trace (its screenshot goes to
#      BUILD_DIR/trace-viewer/trace-viewer.png),
#   2. the trace of a demo killed half-way (no closing bracket),
#   3. the trace of one of Qt's example programs run with userlog-run --trace
#      under Xvfb and driven with xdotool,
# and checks the action names it shows.
#   run.sh SOURCE_DIR BUILD_DIR
set -eu

source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
here=$source_dir/tests/viewer
work=$(mktemp -d)
pids=""

cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log "$work"/example.json; do
        [ -f "$log" ] || continue
        echo "--- $log" >&2
        tail -n 30 "$log" >&2
    done
    exit 1
}

chromium=$(command -v chromium || true)
[ -n "$chromium" ] || fail "chromium is missing (scripts/install-deps viewer installs it)"

# The viewer and the browser driver, installed from the lock file into the
# build tree once (again when the lock changes).
. "$here/npm-modules.sh"
viewer=$(npm_modules "$here" "$build_dir/trace-viewer" "$work/npm.log") || fail "npm ci failed"
cp "$here/view-trace.mjs" "$here/page-checks.mjs" "$viewer/"

demo=$build_dir/demo/userlog-demo
[ -x "$demo" ] || fail "$demo is not built"

# 1. The demo's session.
"$demo" --trace "$work/demo.json" >"$work/demo.log" 2>&1 || fail "the demo failed"

# 2. The same session killed once the batch conversion is in the trace.
"$demo" --trace "$work/killed.json" --step-delay 400 >"$work/killed.log" 2>&1 &
demo_pid=$!
pids="$pids $demo_pid"
tries=0
until grep -q '"name":"批量换算 (dispatch)"' "$work/killed.json" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 600 ] || fail "the killed demo never wrote the batch conversion"
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before it could be killed"
    sleep 0.1
done
kill -KILL "$demo_pid"
wait "$demo_pid" 2>/dev/null || true
tail -c 3 "$work/killed.json" | grep -q ']' && fail "the killed demo's trace is closed"

# 3. A Qt example program with the library preloaded, under Xvfb.
examples=$(qmake -query QT_INSTALL_EXAMPLES 2>/dev/null || true)
[ -d "$examples" ] || examples=/usr/lib/x86_64-linux-gnu/qt5/examples
program=$examples/widgets/dialogs/extension/extension
for tool in Xvfb xdotool "$program"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps installs it)"
done
. "$source_dir"/tests/scripts/xvfb-display.sh
start_xvfb
pids="$pids $xvfb_pid"
printf '{ "--QCheckBox-Match &case": "fncode=3201" }\n' >"$work/settings.json"
USERLOG_BUILD_DIR=$build_dir QT_QPA_PLATFORM=xcb "$source_dir/scripts/userlog-run" \
    --settings "$work/settings.json" --output "$work/records.jsonl" --trace "$work/example.json" \
    -- "$program" >"$work/example.log" 2>&1 &
program_pid=$!
pids="$pids $program_pid"
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Extension$' | head -n 1) \
    || fail "the example's window did not appear"

# in_trace NAME: the trace holds an event of that name (the writer puts each
# action in the file once the program is back in its event loop).
in_trace() {
    grep -qF "\"name\":\"$1\"" "$work/example.json" 2>/dev/null
}
# click_until NAME X Y: clicks at the window's X Y until the trace has NAME
# (a click that lands before the window takes input is tried again).
click_until() {
    attempt=0
    while ! in_trace "$1"; do
        attempt=$((attempt + 1))
        [ $attempt -le 5 ] || fail "no \"$1\" in the example's trace after 5 clicks"
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool mousemove --window "$window" "$2" "$3" click 1
        tries=0
        while ! in_trace "$1" && [ $tries -lt 30 ]; do
            tries=$((tries + 1))
            sleep 0.1
        done
    done
}
# Match case and More with the mouse, then Escape closes the dialog.
click_until 'Match &case' 60 53
click_until '&More' 272 54
attempt=0
while kill -0 "$program_pid" 2>/dev/null; do
    attempt=$((attempt + 1))
    [ $attempt -le 5 ] || fail "the example did not end after Escape"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape
    tries=0
    while kill -0 "$program_pid" 2>/dev/null && [ $tries -lt 30 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
done
wait "$program_pid" || fail "the example exited with an error"
tail -c 3 "$work/example.json" | grep -q ']' || fail "the example's trace was not closed at its exit"

# The viewer's checks.
view() {
    (cd "$viewer" && node view-trace.mjs --chromium "$chromium" --speedscope node_modules/speedscope \
        --user-data-dir "$(mktemp -d "$work/chromium.XXXXXX")" "$@") || fail "the viewer's checks failed"
}
# The screenshot goes into the build tree; `make trace-viewer-picture` copies
# it over the README's picture.
view --screenshot "$build_dir/trace-viewer/trace-viewer.png" --zoom-to "批量换算 (dispatch)" \
    --expect "批量换算 (dispatch)" --expect 批量换算 --expect 替换人材机 --expect 确定 \
    --expect accepted --expect DialogEscClose "$work/demo.json"
view --expect "批量换算 (dispatch)" --expect 替换人材机 --expect 确定 "$work/killed.json"
view --expect "Match &case" --expect "&More" --expect DialogEscClose "$work/example.json"
echo "trace viewer: all checks passed"
