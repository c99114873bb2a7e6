#!/bin/sh
# Checks, from the build host, the export table of the Windows DLL: its name
# is TRVUserActionLog.dll and getUserActionLogService is its only export.
#   dll-exports.sh OBJDUMP DLL
set -eu

objdump=$1
dll=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(basename "$dll")" = TRVUserActionLog.dll ] || fail "the library file is $(basename "$dll")"
table=$(LC_ALL=C "$objdump" -p "$dll") || fail "$objdump -p $dll"

# The export directory's own name, as a loader and a linker see it.
name=$(printf '%s\n' "$table" | sed -n 's/^Name[[:space:]]*[0-9a-fA-F]*[[:space:]]*\(.*\)$/\1/p' | head -n 1)
[ "$name" = TRVUserActionLog.dll ] || fail "export directory names \"$name\""

# The names of "[Ordinal/Name Pointer] Table", one "[ n] ... symbol" a line.
exports=$(printf '%s\n' "$table" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' \
    | sed -n 's/^[[:space:]]*\[ *[0-9]*\].*[[:space:]]\([^[:space:]]*\)$/\1/p')
echo "exports of $name:"
printf '  %s\n' $exports
[ "$exports" = getUserActionLogService ] || fail "expected getUserActionLogService alone"
echo "dll-exports: getUserActionLogService alone"
