#!/bin/sh
# The preload in a program that ends without aboutToQuit, or makes two
# applications: every record delivered, the trace closed, strict JSON with
# the click in progress marked unclosed; a trace into a pipe is strict JSON
# too; a trace path that takes no bytes gives a note.
#   preload-endings.sh WORK_DIR HOST PRELOAD LIBRARY
set -u
work=$1
host=$2
preload=$3
library=$4
rm -rf "$work"
mkdir -p "$work"
printf '{"%s": "k=v"}\n' '--QPushButton-确定' >"$work/settings.json"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

run() {
    # run NAME ENDING TRACE: the preloaded host, its records and notes in $work/NAME.*
    env LD_PRELOAD="$preload" QT_QPA_PLATFORM=offscreen USERLOG_LIBRARY="$library" \
        USERLOG_SETTINGS="$work/settings.json" USERLOG_OUTPUT="$work/$1.records" \
        USERLOG_TRACE="$3" "$host" "$2" 2>"$work/$1.stderr"
}

for ending in exit quick-exit no-exec; do
    run "$ending" "$ending" "$work/$ending.trace"
    "$host" check "$work/$ending.trace" >/dev/null || fail "$ending: trace not closed"
    if [ "$ending" = no-exec ]; then
        grep -q '确定' "$work/$ending.records" || fail "$ending: the click was not delivered"
    else
        grep -q 'unclosed: in progress at exit' "$work/$ending.trace" \
            || fail "$ending: the click in progress is not marked unclosed"
    fi
done

run two-apps two-apps "$work/two-apps.trace"
[ "$(grep -c '确定' "$work/two-apps.records")" -eq 2 ] \
    || fail "two applications: $(grep -c '确定' "$work/two-apps.records") records, 2 expected"
"$host" check "$work/two-apps.trace" >/dev/null || fail "two applications: trace not closed"

run pipe no-exec /dev/stdout | cat >"$work/pipe.trace"
"$host" check "$work/pipe.trace" >/dev/null || fail "pipe: not strict JSON"

run full no-exec /dev/full
grep -q 'userlog-preload: no trace: cannot write /dev/full' "$work/full.stderr" \
    || fail "/dev/full: no note"

if [ $failures -ne 0 ]; then
    for f in "$work"/*.stderr; do echo "== $f"; tail -5 "$f"; done
    exit 1
fi
echo "preload endings: all passed"
