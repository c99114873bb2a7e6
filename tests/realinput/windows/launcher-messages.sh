#!/bin/sh
# userlog-run.exe under Wine, without a display: what it says and returns
# for a program it cannot or need not load the library into, and that it
# does load it into a Qt 5 Widgets program (offscreen).
#   launcher-messages.sh SOURCE_DIR USERLOG_RUN_EXE EARLY_EXIT_EXE SETTINGS_TOOL_EXE
# Needs USERLOG_WINDOWS_QT and WINEPREFIX (scripts/wine-run).
set -eu

source_dir=$1
launcher=$2
early_exit=$3
settings_tool=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME EXPECTED_STATUS EXPECTED_TEXT [ENV=VALUE ...] -- ARGS...
run() {
    name=$1 want_status=$2 want_text=$3
    shift 3
    envs=""
    while [ "$1" != -- ]; do envs="$envs $1"; shift; done
    shift
    status=0
    # shellcheck disable=SC2086
    env $envs "$source_dir/scripts/wine-run" "$launcher" "$@" >"$work/out" 2>&1 || status=$?
    tr -d '\r' <"$work/out" >"$work/text"
    if [ "$status" != "$want_status" ] || ! grep -qF -- "$want_text" "$work/text"; then
        echo "FAIL $name: status $status (want $want_status), output:" >&2
        sed 's/^/    /' "$work/text" >&2
        echo "    (wanted a line with: $want_text)" >&2
        failures=$((failures + 1))
    else
        printf "ok   %s: %s\n" "$name" "$(grep -F -- "$want_text" "$work/text" | head -n1)"
    fi
}

run "no program" 2 "usage: userlog-run.exe" --
run "unknown option" 2 "userlog-run: unknown option --bogus" -- --bogus prog.exe
run "no such program" 2 "no-such-program.exe: no such program" -- no-such-program.exe

# Not a PE file.
printf 'not a program\n' >"$work/text-file.exe"
run "not a program" 2 "not a Windows program (no PE header)" -- "$work/text-file.exe"

# A 32-bit program: its headers (a DOS header pointing at a PE header whose
# machine is i386) are all the launcher reads before it refuses.
{
    printf 'MZ'
    head -c 58 /dev/zero
    printf '\100\000\000\000'            # e_lfanew = 0x40
    printf 'PE\000\000\114\001'          # "PE\0\0", machine 0x014c (i386)
    head -c 200 /dev/zero
} >"$work/thirty-two.exe"
run "32-bit program" 2 "a 32-bit program; userlog-run.exe and the library are 64-bit" -- "$work/thirty-two.exe"

# A Windows program without Qt: the launcher itself.
run "no Qt" 2 "no Qt 5 program (it does not load Qt5Core.dll)" -- "$launcher"

# A Qt 6 program: an executable importing Qt6Core.dll (a stand-in DLL).
if command -v x86_64-w64-mingw32-gcc-posix >/dev/null 2>&1; then
    printf '__declspec(dllexport) int qt6_stand_in(void) { return 6; }\n' >"$work/qt6core.c"
    printf 'int qt6_stand_in(void);\nint main(void) { return qt6_stand_in(); }\n' >"$work/qt6.c"
    x86_64-w64-mingw32-gcc-posix -shared "$work/qt6core.c" -o "$work/Qt6Core.dll" \
        -Wl,--out-implib,"$work/libqt6core.a"
    x86_64-w64-mingw32-gcc-posix "$work/qt6.c" -o "$work/qt6-program.exe" -L"$work" -lqt6core
    run "Qt 6 program" 2 "a Qt 6 program (Qt6Core.dll); this library is built for Qt 5" -- "$work/qt6-program.exe"
fi

# A Qt 5 Widgets program that ends before its QApplication: its own status.
run "ends early" 3 "ended (exit code 3) before it constructed its QApplication: the library was never loaded" \
    -- "$early_exit"

# A Qt 5 program with a QCoreApplication only: the preload says so.
run "no widgets" 0 "not a Qt Widgets program (no QApplication); nothing loaded" \
    -- "$settings_tool" check "$source_dir/examples/settings.json"

# A DLL that cannot be loaded: the program is stopped before it runs.
run "preload fails" 2 "could not be loaded into the program, which was stopped (Windows error 126" \
    USERLOG_RUN_PRELOAD='Z:\no\such\probe.dll' -- "$early_exit" --make-application

# The library in a Qt 5 Widgets program (offscreen), settings and records
# file handed over.
printf '{}\n' >"$work/settings.json"
run "loads the library" 0 "TRVUserActionLog.dll loaded into" QT_QPA_PLATFORM=offscreen \
    -- --settings "$work/settings.json" --output "$work/records.jsonl" "$early_exit" --make-application

[ $failures = 0 ] || { echo "$failures launcher checks failed" >&2; exit 1; }
echo "all launcher checks passed"
