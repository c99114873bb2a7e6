#!/bin/sh
# Runs one of Qt's own example programs (the "extension" find dialog from
# qtbase5-examples) with the library preloaded by scripts/userlog-run, under
# Xvfb, drives it with real X input from xdotool, and checks the records.
#   preload-xdotool.sh SOURCE_DIR BUILD_DIR [PROGRAM]
# PROGRAM: the test host's find dialog (userlog-tryout-host) instead, for a Qt
# without packaged examples; it tells where its controls are.
# USERLOG_KEEP_RECORDS=FILE keeps a copy of the records once they pass.
set -eu

source_dir=$1
build_dir=$2
tryout=${3:-}
examples=$(qmake -query QT_INSTALL_EXAMPLES 2>/dev/null || true)
[ -d "$examples" ] || examples=/usr/lib/x86_64-linux-gnu/qt5/examples
program=${tryout:-$examples/widgets/dialogs/extension/extension}
work=$(mktemp -d)
xvfb_pid=""
program_pid=""

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- program output" >&2
    cat "$work/program.log" >&2 2>/dev/null || true
    echo "--- records" >&2
    cat "$work/records.jsonl" >&2 2>/dev/null || true
    exit 1
}

for tool in Xvfb xdotool "$program"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps installs it)"
done

. "$source_dir"/tests/scripts/xvfb-display.sh
start_xvfb
export QT_QPA_PLATFORM=xcb

cat >"$work/settings.json" <<'JSON'
{
    "--QLineEdit-Find &what:": "fnname=查找内容",
    "--QCheckBox-Match &case": "fncode=3201;fnname=区分大小写",
    "%--QCheckBox-Search from &start": "fncode=3202;fnname=从头查找",
    "--QPushButton-&More": "fncode=3203;fnname=更多",
    "%--FindDialog-DialogEscClose": "fncode=3204;fnname=关闭查找"
}
JSON

USERLOG_TRYOUT_TARGETS=$work/targets USERLOG_BUILD_DIR=$build_dir "$source_dir/scripts/userlog-run" \
    --settings "$work/settings.json" --output "$work/records.jsonl" --show-locations \
    -- "$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Extension$' | head -n 1) \
    || fail "the program's window did not appear"
[ -n "$window" ] || fail "the program's window did not appear"
xdotool windowfocus --sync "$window"
sleep 0.5

# Window coordinates of "Match case" and "More": fixed in the example's
# layout, told by the test host's program.
match_case="60 53"
more="272 54"
if [ -n "$tryout" ]; then
    tries=0
    while [ ! -s "$work/targets" ]; do
        tries=$((tries + 1))
        [ $tries -le 200 ] || fail "the program did not tell where its controls are"
        sleep 0.1
    done
    match_case=$(awk '$1 == "match-case" { print $2, $3 }' "$work/targets")
    more=$(awk '$1 == "more" { print $2, $3 }' "$work/targets")
fi

# Type into "Find what:", click "Match case" and "More" with the mouse (window
# coordinates of the dialog's fixed-size layout), toggle "Search from start"
# with its mnemonic, and close the dialog with Escape.
xdotool type --delay 60 qt
sleep 0.3
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $match_case click 1
sleep 0.3
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $more click 1
sleep 0.3
xdotool key alt+s
sleep 0.3
xdotool key Escape

# The program ends when its only window is gone.
tries=0
while kill -0 "$program_pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || fail "the program did not end after Escape"
    sleep 0.1
done
wait "$program_pid" || fail "the program exited with an error"
program_pid=""

records=$work/records.jsonl
[ -s "$records" ] || fail "no records were written"

# has URL PATTERN...: a record of that url whose line matches every pattern.
has() {
    url=$1
    shift
    lines=$(grep -F "\"url\":\"$url\"" "$records" || true)
    [ -n "$lines" ] || fail "no record for $url"
    for pattern in "$@"; do
        printf '%s\n' "$lines" | grep -qF "$pattern" || fail "record for $url lacks $pattern"
    done
}

has '--QLineEdit-Find &what:' '"fnname":"查找内容"' '"fnTrigger":"KeyTrigger"' '"actionName":"Find &what:"'
has '--QCheckBox-Match &case' '"fnControlState":2' '"fnTrigger":"MouseTrigger"' '"fncode":"3201"'
has '--QPushButton-&More' '"fnTrigger":"MouseTrigger"' '"fncode":"3203"'
has '--QCheckBox-Search from &start' '"fnControlState":0' '"fnTrigger":"ShortcutTrigger"' '"fncode":"3202"'
has '--FindDialog-DialogEscClose' '"fnTrigger":"KeyTrigger"' '"fncode":"3204"'

# Each typed letter's press is the trigger of the change it makes: one
# line-edit record for each of the two letters.
[ "$(grep -cF '"url":"--QLineEdit-Find &what:"' "$records")" = 2 ] \
    || fail "expected exactly two line-edit records"
[ "$(wc -l <"$records")" = 6 ] || fail "expected six records"

# --show-locations: the per-delivery line names every captured location.
grep -qF 'Userlog: url:--QCheckBox-Match &case data:' "$work/program.log" \
    || fail "no per-delivery line in the program's output"
grep -qF 'loaded into' "$work/program.log" || fail "the preload did not announce itself"

[ -z "${USERLOG_KEEP_RECORDS:-}" ] || cp "$records" "$USERLOG_KEEP_RECORDS"
echo "preload under Xvfb: all checks passed"
