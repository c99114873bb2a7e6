#!/bin/sh
# Installs the library into a temporary prefix, builds examples/minimal-host
# against the installed package alone, runs it and checks what its log sink
# received.
#   minimal-host.sh SOURCE_DIR BUILD_DIR
set -eu

source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }

for f in lib/libTRVUserActionLog.so \
         include/TRVUserActionLog/ITRVUserActionLogService.h \
         include/TRVUserActionLog/ITRVUserLogSink.h \
         include/TRVUserActionLog/TRVHostInterface.h \
         lib/cmake/TRVUserActionLog/TRVUserActionLogConfig.cmake \
         share/TRVUserActionLog/settings.json; do
    [ -e "$work/prefix/$f" ] || fail "not installed: $f"
done

# Only the installed prefix is visible to the example: no path into the
# source or build tree.
cmake -S "$source_dir/examples/minimal-host" -B "$work/build" \
    -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; fail "configure minimal-host"; }
cmake --build "$work/build" >"$work/build.log" 2>&1 \
    || { cat "$work/build.log"; fail "build minimal-host"; }

QT_QPA_PLATFORM=offscreen "$work/build/minimal-host" >"$work/out.txt" 2>"$work/err.txt" \
    || { cat "$work/out.txt" "$work/err.txt"; fail "minimal-host exited with $?"; }
cat "$work/out.txt"

grep -qx "library: $work/prefix/lib/libTRVUserActionLog.so" "$work/out.txt" \
    || fail "minimal-host was not pointed at the installed library"
grep -q '^record url=OpenProject json={.*"actionName":"OpenProject"' "$work/out.txt" \
    || fail "no OpenProject record"
grep -q '"fncode":4003' "$work/out.txt" || fail "OpenProject record without its event code"
grep -q '"account":"alice"' "$work/out.txt" || fail "record without the user info"
grep -q '^record url=Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-替换 json={.*"actionName":"替换"' \
    "$work/out.txt" || fail "no record for the host's own action"
grep -q '"duration":"250"' "$work/out.txt" || fail "host action without its duration"
grep -q '^records received: 2$' "$work/out.txt" || fail "sink count"
echo "minimal-host: all checks passed"
