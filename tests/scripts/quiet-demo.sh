#!/bin/sh
# `make demo` on a built tree: the first line it prints is the demo's own.
#   quiet-demo.sh SOURCE_DIR BUILD_DIR
set -eu

source_dir=$1
build_dir=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# A test started by make must not hand make's jobserver or directory
# printing to the make it starts, nor a Qt of its own: the tree keeps its own
# configuration.
unset MAKEFLAGS MFLAGS MAKELEVEL QT QT_CMAKE_ARGS
cache_before=$(cksum <"$build_dir/CMakeCache.txt")
status=0
(cd "$source_dir" && make demo BUILD_DIR="$build_dir") >"$out" 2>&1 || status=$?
if [ "$(cksum <"$build_dir/CMakeCache.txt")" != "$cache_before" ]; then
    echo "FAIL: make demo reconfigured the tree it ran in ($build_dir/CMakeCache.txt changed)" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    cat "$out"
    echo "FAIL: make demo exited with $status" >&2
    exit 1
fi
first=$(head -n 1 "$out")
if [ "$first" != "userlog-demo" ]; then
    echo "FAIL: make demo printed before the demo's first line; its output begins:" >&2
    head -n 5 "$out" >&2
    exit 1
fi
grep -q '^== summary' "$out" || { cat "$out"; echo "FAIL: no summary" >&2; exit 1; }
echo "make demo: first line \"$first\", $(wc -l <"$out") lines"
