#!/bin/sh
# userlog-report's pages in headless Chromium: the report of the demo's
# records and of a made-up month of records from 200 users, each chart
# present and drawn, the page asking for nothing from outside.
#   report.sh SOURCE_DIR BUILD_DIR [PICTURE]
# The screenshot of the month's report goes to BUILD_DIR/report-viewer/, or
# to PICTURE (make report-picture renews the README's).
set -eu

source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
out=$build_dir/report-viewer
picture=${3:-$out/report.png}
rm -rf "$out"
mkdir -p "$out"

fail() {
    echo "FAIL: $*" >&2
    for log in "$out"/*.log; do
        [ -f "$log" ] || continue
        echo "--- $log" >&2
        tail -n 30 "$log" >&2
    done
    exit 1
}

chromium=$(command -v chromium || true)
[ -n "$chromium" ] || fail "chromium is missing (scripts/install-deps viewer installs it)"
. "$source_dir/tests/viewer/npm-modules.sh"
modules=$(npm_modules "$source_dir/tests/viewer" "$build_dir/trace-viewer" "$out/npm.log") \
    || fail "npm ci failed"
cp "$source_dir/tests/viewer/view-report.mjs" "$source_dir/tests/viewer/page-checks.mjs" "$modules/"

report=$build_dir/demo/userlog-report
demo=$build_dir/demo/userlog-demo
[ -x "$report" ] && [ -x "$demo" ] || fail "userlog-report and userlog-demo are not built"

# The demo's session: its JSON Lines and its local log file.
"$demo" --records "$out/demo.jsonl" --local-log "$out/demo-local.log" >"$out/demo.log" 2>&1 \
    || fail "the demo failed"
"$report" --settings "$source_dir/examples/settings.json" --db "$out/demo.sqlite" -o "$out/demo.html" \
    "$out/demo.jsonl" "$out/demo-local.log" >"$out/report-demo.log" 2>&1 || fail "the demo's report failed"
# A month of 200 users, with a few lines that are not records.
python3 "$source_dir/scripts/userlog-generate-records" --users 200 --days 30 --records 60000 \
    --junk 3 --seed 7 -o "$out/month.jsonl" || fail "the generator failed"
"$report" --settings "$source_dir/examples/settings.json" --db "$out/month.sqlite" -o "$out/month.html" \
    "$out/month.jsonl" >"$out/report-month.log" 2>&1 || fail "the month's report failed"
grep -q "60000 records added, 0 already in the database, 3 not records" "$out/report-month.log" \
    || fail "the month's records were not all loaded"

(cd "$modules" && node view-report.mjs --chromium "$chromium" --user-data-dir "$(mktemp -d "$out/chromium.XXXXXX")" \
    --screenshot "$picture" --expect "显示子目 (3102)" --expect "distinct users" --expect "200" \
    "$out/month.html") || fail "the month's report failed its checks"
(cd "$modules" && node view-report.mjs --chromium "$chromium" --user-data-dir "$(mktemp -d "$out/chromium.XXXXXX")" \
    --expect "批量换算确定 (3001)" --expect "%-TRVBatchReplaceForm-PMXButton-替换" "$out/demo.html") \
    || fail "the demo's report failed its checks"
echo "report viewer: all checks passed ($picture)"
