#!/bin/sh
# Runs the demo's scripted session of two builds (the Qt 5 and the Qt 6 one)
# and requires the same output from the first step to the summary (every
# step, every record's url and the exact JSON text the log sink received)
# and the same local log file (the library's indented JSON).
# Only what differs from one run to the next on either build is masked, each
# value by its shape: "trigertime" (yyyy-MM-dd HH:mm:ss), "duration"
# (milliseconds) and the name of the demo's temporary directory.
#   demo-records-compare.sh DEMO_A DEMO_B
set -eu

demo_a=$1
demo_b=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$demo_a" ] || fail "no demo at $demo_a (build it first: make qt5-demo)"
[ -x "$demo_b" ] || fail "no demo at $demo_b"

mask() {
    sed -E \
        -e 's/"trigertime": ?"[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"/"trigertime":"<time>"/g' \
        -e 's/"duration": ?"[0-9]+"/"duration":"<ms>"/g' \
        -e 's#/userlog-demo-[A-Za-z0-9]{6}/#/userlog-demo-<tmp>/#g'
}

session() {
    QT_QPA_PLATFORM=offscreen "$1" --local-log "$work/$2.local" >"$work/$2.out" 2>&1 \
        || { cat "$work/$2.out" >&2; fail "$1 exited with $?"; }
    sed -n '/^== /,$p' "$work/$2.out" | mask >"$work/$2.session"
    mask <"$work/$2.local" >"$work/$2.local-masked"
}

session "$demo_a" a
session "$demo_b" b

records=$(grep -c '^ *record [0-9]* *url: ' "$work/a.session" || true)
[ "$records" -gt 0 ] || fail "the session of $demo_a delivered no record"
if ! cmp -s "$work/a.session" "$work/b.session"; then
    diff "$work/a.session" "$work/b.session" >&2 || true
    fail "the two builds' sessions differ"
fi
[ -s "$work/a.local-masked" ] || fail "the session of $demo_a wrote no local log"
if ! cmp -s "$work/a.local-masked" "$work/b.local-masked"; then
    diff "$work/a.local-masked" "$work/b.local-masked" >&2 || true
    fail "the two builds' local log files differ"
fi
echo "demo sessions identical: $records records, $(wc -l <"$work/a.session") lines of output," \
     "$(wc -l <"$work/a.local") lines of local log"
