#!/bin/sh
# Installs the library into a temporary prefix, builds examples/minimal-host
# against the installed package alone, runs it and checks what its log sink
# received.
#   minimal-host.sh SOURCE_DIR BUILD_DIR
# A cross build (Windows) sets USERLOG_HOST_CMAKE_ARGS (the toolchain options
# of its own tree), USERLOG_HOST_RUNNER (the program that runs the host, Wine)
# and USERLOG_HOST_LIBRARY (the library's path in the prefix).
set -eu

source_dir=$1
build_dir=$2
library=${USERLOG_HOST_LIBRARY:-lib/libTRVUserActionLog.so}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }

for f in "$library" \
         include/TRVUserActionLog/ITRVUserActionLogService.h \
         include/TRVUserActionLog/ITRVUserLogSink.h \
         include/TRVUserActionLog/TRVHostInterface.h \
         lib/cmake/TRVUserActionLog/TRVUserActionLogConfig.cmake \
         share/TRVUserActionLog/settings.json; do
    [ -e "$work/prefix/$f" ] || fail "not installed: $f"
done

# Only the installed prefix is visible to the example: no path into the
# source or build tree.
# shellcheck disable=SC2086
cmake -S "$source_dir/examples/minimal-host" -B "$work/build" ${USERLOG_HOST_CMAKE_ARGS:-} \
    -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; fail "configure minimal-host"; }
cmake --build "$work/build" >"$work/build.log" 2>&1 \
    || { cat "$work/build.log"; fail "build minimal-host"; }

host=$(find "$work/build" -maxdepth 1 -type f -name 'minimal-host*' | head -n 1)
# shellcheck disable=SC2086
QT_QPA_PLATFORM=offscreen ${USERLOG_HOST_RUNNER:-} "$host" >"$work/raw.txt" 2>"$work/err.txt" \
    || { cat "$work/raw.txt" "$work/err.txt"; fail "minimal-host exited with $?"; }
# Windows ends the lines of a text-mode stdout with CR LF.
tr -d '\r' <"$work/raw.txt" >"$work/out.txt"
cat "$work/out.txt"

# A Windows Qt names the loaded library with its drive (Wine: Z: for /).
grep -qxE "library: ([A-Za-z]:)?$work/prefix/$library" "$work/out.txt" \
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
