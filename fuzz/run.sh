#!/bin/sh
# Runs every fuzz target of a build tree for a bounded time.
#   run.sh BUILD_DIR SECONDS_PER_TARGET
# New inputs go to BUILD_DIR/corpus/<target> (the seeds in fuzz/corpus/ are
# only read); a crash, an undefined behaviour report or a timeout leaves its
# input in BUILD_DIR/artifacts/ and makes this script fail. Each input found
# that way becomes a row of a data-driven regression test under tests/ that
# feeds it to the same entry point and checks the answer.
set -u

build_dir=$1
seconds=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
targets="fuzz_settings fuzz_record fuzz_location fuzz_registry"

mkdir -p "$build_dir/artifacts"
# Leak checking belongs to the sanitizer run of the test suite: with Qt built
# without frame pointers, leak stacks are only complete with slow unwinding,
# which would cost the fuzzers nine tenths of their speed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:suppressions=$source_dir/../scripts/sanitizer-suppressions.ubsan}"

# A dictionary of the library's own literals (locations, class names,
# captions, keys), so that the fuzzers reach the exact texts the rules and
# plugin tables match on. libFuzzer takes entries of up to 64 bytes,
# printable ASCII or \xNN escapes.
dictionary="$build_dir/userlog.dict"
cat "$source_dir"/../capture/*.cpp "$source_dir"/../helpers/*.cpp \
    "$source_dir"/../plugins/*.cpp "$source_dir"/../service/*.cpp |
    perl -ne 'while (/"((?:[^"\\]|\\.){2,200})"/g) {
        my $t = $1; next if length($t) > 64 or $t =~ /\\/;
        $t =~ s/([^\x20-\x7e])/sprintf("\\x%02X", ord($1))/ge;
        $t =~ s/"/\\x22/g; print "\"$t\"\n" }' | sort -u >"$dictionary"

failed=""
for target in $targets; do
    mkdir -p "$build_dir/corpus/$target"
    log="$build_dir/artifacts/$target.log"
    "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -detect_leaks=0 -print_final_stats=1 -dict="$dictionary" \
        -artifact_prefix="$build_dir/artifacts/$target-" \
        "$build_dir/corpus/$target" "$source_dir/corpus/$target" >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ "$status" -eq 0 ]; then
        echo "fuzz: $target: ${runs:-?} inputs in ${seconds}s, no fault"
    else
        echo "fuzz: $target: FAILED (exit $status), see $log" >&2
        grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$log" >&2
        failed="$failed $target"
    fi
done

count=$(echo $targets | wc -w)
bad=$(echo $failed | wc -w)
echo "fuzz: $((count - bad)) passed, $bad failed"
if [ -n "$failed" ]; then
    echo "fuzz: faults found in:$failed" >&2
    exit 1
fi
