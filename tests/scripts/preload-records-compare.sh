#!/bin/sh
# The preload's real-input session (preload-xdotool.sh) in the test host's
# find dialog, once with each of two builds (the Qt 5 and the Qt 6 one):
# both must deliver the same records byte for byte, with only the trigger
# times and the durations masked by their shapes.
#   preload-records-compare.sh SOURCE_DIR BUILD_A PROGRAM_A BUILD_B PROGRAM_B
set -eu

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mask() {
    sed -E \
        -e 's/"trigertime":"[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"/"trigertime":"<time>"/g' \
        -e 's/"duration":"[0-9]+"/"duration":"<ms>"/g'
}

run() {
    [ -x "$3" ] || fail "no program at $3 (build it first: make qt5-demo)"
    USERLOG_KEEP_RECORDS=$work/$1.jsonl sh "$source_dir/tests/scripts/preload-xdotool.sh" \
        "$source_dir" "$2" "$3" >"$work/$1.log" 2>&1 || { cat "$work/$1.log" >&2; fail "the session with $2"; }
    mask <"$work/$1.jsonl" >"$work/$1.masked"
}

run a "$2" "$3"
run b "$4" "$5"
if ! cmp -s "$work/a.masked" "$work/b.masked"; then
    diff "$work/a.masked" "$work/b.masked" >&2 || true
    fail "the two builds delivered different records"
fi
echo "preload records identical: $(wc -l <"$work/a.masked") records"
