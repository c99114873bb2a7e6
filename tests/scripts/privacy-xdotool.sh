#!/bin/sh
# Real X input on the parts of a host marked with "userlogIgnore": builds the
# small host of tests/realinput/privacy, runs it with the library preloaded
# by scripts/userlog-run under Xvfb, drives it with xdotool and checks that
# nothing inside the marked parts gives a record, a trace line or a delivery
# line, while the unmarked controls around them are recorded as usual.
#   privacy-xdotool.sh SOURCE_DIR BUILD_DIR [HOST_PROGRAM]
# HOST_PROGRAM is the host built by the tree (tests/realinput); without it
# the script builds one of its own.
#
# Covered with real input: a marked panel's check box, combo box (through its
# popup) and host grid; a marked modal dialog opened by an unmarked button,
# accepted with its OK button and, opened again, closed with Escape; a marked
# file dialog accepted with Return; a check box whose mark a button sets and
# clears while it is shown. A window closed by a window manager needs one
# (the synthetic suite tst_helpers_privacy closes windows through QWindow).
set -eu

source_dir=$1
build_dir=$2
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
    echo "--- host output" >&2
    cat "$work/host.out" >&2 2>/dev/null || true
    echo "--- program output" >&2
    cat "$work/program.log" >&2 2>/dev/null || true
    echo "--- records" >&2
    cat "$work/records.jsonl" >&2 2>/dev/null || true
    exit 1
}

for tool in Xvfb xdotool cmake; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps installs it)"
done

program=${3:-}
if [ -z "$program" ]; then
    cmake -S "$source_dir/tests/realinput/privacy" -B "$work/host" -DUSERLOG_SOURCE_DIR="$source_dir" \
        >"$work/host-build.log" 2>&1 && cmake --build "$work/host" >>"$work/host-build.log" 2>&1 \
        || { cat "$work/host-build.log" >&2; fail "the host program did not build"; }
    program=$work/host/userlog-privacy-host
fi

mkdir "$work/files"
: >"$work/files/Secret file.txt"

. "$source_dir"/tests/scripts/xvfb-display.sh
start_xvfb
export QT_QPA_PLATFORM=xcb

# The unmarked controls; no window is a host work window, so no frame path.
cat >"$work/settings.json" <<'JSON'
{
    "--QCheckBox-Plain check": "fncode=1",
    "--QCheckBox-Sometimes": "fncode=2",
    "--QPushButton-Toggle": "fncode=3",
    "--QPushButton-Open": "fncode=4",
    "--QPushButton-Files": "fncode=5",
    "--QPushButton-Quit": "fncode=6"
}
JSON

# Every line of the library, trace included, with its category in front.
QT_LOGGING_RULES="userlog.*=true" QT_MESSAGE_PATTERN="%{category}: %{message}" \
USERLOG_BUILD_DIR=$build_dir "$source_dir/scripts/userlog-run" \
    --settings "$work/settings.json" --output "$work/records.jsonl" --show-locations \
    -- "$program" "$work/files" >"$work/host.out" 2>"$work/program.log" &
program_pid=$!
: >"$work/records.jsonl"

# wait_for TEXT [COUNT]: the host has said the line TEXT at least COUNT times.
wait_for() {
    tries=0
    while [ "$(grep -cxF "$1" "$work/host.out" 2>/dev/null || true)" -lt "${2:-1}" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "the host did not say \"$1\" (${2:-1} times)"
        kill -0 "$program_pid" 2>/dev/null || fail "the host ended early"
        sleep 0.1
    done
}

# records URL: how many records of that url arrived.
records() {
    grep -cF "\"url\":\"$1\"" "$work/records.jsonl" 2>/dev/null || true
}

# wait_record URL COUNT
wait_record() {
    tries=0
    while [ "$(records "$1")" -lt "$2" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "record $2 of $1 did not arrive"
        sleep 0.1
    done
}

# click WINDOW NAME.CONTROL: a real click at the control's centre, as the
# host announced it.
click() {
    set -- "$1" $(grep "^pos $2 " "$work/host.out" | tail -n 1 | cut -d' ' -f3-)
    [ $# -eq 3 ] || fail "no position of a control"
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The window of that title, once it is mapped, with the keyboard focus.
window_named() {
    found=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | tail -n 1) || true
    [ -n "$found" ] || fail "no window \"$1\""
    xdotool windowfocus --sync "$found"
    echo "$found"
}

wait_for "window main"
main=$(window_named "Privacy host")

plain=0
# fence: a click on the unmarked check box, recorded once every input
# before it has been handled.
fence() {
    plain=$((plain + 1))
    click "$main" main.plain
    wait_record "--QCheckBox-Plain check" $plain
}

fence

# The marked panel: its check box, its combo box through the popup, its grid.
click "$main" main.secret-check
fence
click "$main" main.secret-combo
wait_for "popup shown"
xdotool key Down Down Return
wait_for "combo 2"
fence
click "$main" main.grid
wait_for "grid edited"
fence

# The marked dialog, accepted with its button, then closed with Escape.
click "$main" main.open
wait_for "window dialog" 1
dialog=$(window_named "Secret dialog")
click "$dialog" dialog.option
click "$dialog" dialog.ok
wait_for "dialog accepted"
wait_record "--QPushButton-Open" 1
click "$main" main.open
wait_for "window dialog" 2
dialog=$(window_named "Secret dialog")
xdotool key Escape
wait_for "dialog rejected"
wait_record "--QPushButton-Open" 2

# The marked file dialog: the file is chosen, Return accepts.
xdotool windowfocus --sync "$main"
click "$main" main.files
wait_for "window files"
files=$(window_named "Secret files")
xdotool key Return
wait_for "files accepted 1"
wait_record "--QPushButton-Files" 1
xdotool windowfocus --sync "$main"
fence

# Marked and unmarked again while shown: the middle click is not recorded.
click "$main" main.sometimes
wait_record "--QCheckBox-Sometimes" 1
click "$main" main.toggle
wait_for "marked 1"
wait_record "--QPushButton-Toggle" 1
click "$main" main.sometimes
click "$main" main.toggle
wait_for "marked 0"
wait_record "--QPushButton-Toggle" 2
click "$main" main.sometimes
wait_record "--QCheckBox-Sometimes" 2

click "$main" main.quit
tries=0
while kill -0 "$program_pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || fail "the host did not end after Quit"
    sleep 0.1
done
wait "$program_pid" || fail "the host exited with an error"
program_pid=""

# Nothing of the marked parts anywhere.
! grep -qF 'Secret' "$work/records.jsonl" || fail "a record holds a marked part's text"
! grep '^userlog\.' "$work/program.log" | grep -qF 'Secret' \
    || fail "a library line holds a marked part's text"
! grep '^userlog\.' "$work/program.log" | grep -qE 'ZXRYNVTableView|QComboBox|QDialog|QFileDialog' \
    || fail "a library line names a marked control"

# The unmarked controls, each recorded alone: no step from inside the marked
# parts joins their chains.
[ "$(records "--QCheckBox-Plain check")" = $plain ] || fail "expected $plain Plain check records"
[ "$(records "--QPushButton-Open")" = 2 ] || fail "expected two Open records"
[ "$(records "--QPushButton-Files")" = 1 ] || fail "expected one Files record"
[ "$(records "--QCheckBox-Sometimes")" = 2 ] || fail "expected two Sometimes records"
[ "$(records "--QPushButton-Toggle")" = 2 ] || fail "expected two Toggle records"
[ "$(records "--QPushButton-Quit")" = 1 ] || fail "expected one Quit record"
total=$((plain + 2 + 1 + 2 + 2 + 1))
[ "$(wc -l <"$work/records.jsonl")" = $total ] || fail "expected $total records"
# Every finished action has a delivery line, configured or not: none other.
[ "$(grep -c '^userlog\.delivery: Userlog: url:' "$work/program.log")" = $total ] \
    || fail "expected $total delivery lines"
grep -q '^userlog\.trace: beforeControlSignal --QCheckBox-Plain check' "$work/program.log" \
    || fail "no trace line of the unmarked check box: the capture of lines does not work"
grep '"url":"--QPushButton-Open"' "$work/records.jsonl" | grep -qF '"fnTrigger":"MouseTrigger"' \
    || fail "the Open record lacks its trigger"

echo "privacy under Xvfb: all checks passed"
