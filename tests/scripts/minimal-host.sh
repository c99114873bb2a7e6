#!/bin/sh
# Builds the minimal host (examples/minimal-host/main.cpp) the ways a host's
# build takes the library in, runs it and checks what its log sink received.
#   minimal-host.sh SOURCE_DIR BUILD_DIR [WAY]
# WAY is one of
#   cmake         (default) installs BUILD_DIR into a temporary prefix and
#                 builds examples/minimal-host with find_package against it;
#   qmake         the same prefix, examples/minimal-host-qmake with qmake,
#                 pkg-config and make;
#   pkg-config    the same prefix, and what pkg-config answers from it;
#   subdirectory  tests/parent-host, a host project that takes SOURCE_DIR
#                 in with add_subdirectory;
#   fetchcontent  tests/parent-host with FetchContent from a local git clone
#                 of SOURCE_DIR as it is (uncommitted changes included);
#   qt-mismatch   the same prefix: a CMake host of the other Qt major version
#                 and the qmake host built with the other Qt's qmake are
#                 refused with a message.
# Each host is run with no arguments: it loads the library from beside its
# executable, where its build put it; the CMake hosts are also installed into
# a prefix of their own and run from there.
# A cross build (Windows) sets USERLOG_HOST_CMAKE_ARGS (the toolchain options
# of its own tree), USERLOG_HOST_RUNNER (the program that runs the host, Wine)
# and USERLOG_HOST_LIBRARY (the library's path in the prefix); it uses the
# cmake way.
set -eu

source_dir=$1
build_dir=$2
way=${3:-cmake}
installed_library=${USERLOG_HOST_LIBRARY:-lib/libTRVUserActionLog.so}
library_name=$(basename "$installed_library")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a step with its output in $work/NAME.log, shown only if it fails.
step() {
    name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name"; }
}

# Builds of their own, started from a test that make may have started: they
# must not take make's jobserver or directory printing for theirs.
unset MAKEFLAGS MFLAGS MAKELEVEL
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-2}

# The Qt of the build under test; the host is built against the same one.
qt_major=$(sed -n 's/^USERLOG_QT_MAJOR:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null)
qt_major=${qt_major:-5}
case $qt_major in
5) qmake=qmake ;;
*) qmake=qmake$qt_major ;;
esac

prefix=$work/prefix
install_package() {
    step install cmake --install "$build_dir" --prefix "$prefix"
    for f in "$installed_library" \
             include/TRVUserActionLog/ITRVUserActionLogService.h \
             include/TRVUserActionLog/ITRVUserLogSink.h \
             include/TRVUserActionLog/TRVHostInterface.h \
             lib/cmake/TRVUserActionLog/TRVUserActionLogConfig.cmake \
             lib/pkgconfig/TRVUserActionLog.pc \
             share/TRVUserActionLog/settings.json; do
        [ -e "$prefix/$f" ] || fail "not installed: $f"
    done
    # Only the installed prefix is visible to the host: no path into the
    # source or build tree.
    PKG_CONFIG_PATH=$prefix/lib/pkgconfig
    export PKG_CONFIG_PATH
}

# Runs the host and checks that it loaded LIBRARY and that its sink got the
# records of both its actions.
run_host() {
    host=$1
    library=$2
    status=0
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen ${USERLOG_HOST_RUNNER:-} "$host" >"$work/raw.txt" 2>"$work/err.txt" \
        || status=$?
    [ "$status" = 0 ] \
        || { cat "$work/raw.txt" "$work/err.txt"; fail "minimal-host exited with $status"; }
    # Windows ends the lines of a text-mode stdout with CR LF.
    tr -d '\r' <"$work/raw.txt" >"$work/out.txt"
    cat "$work/out.txt"
    # A Windows Qt names the loaded library with its drive (Wine: Z: for /).
    grep -qxE "library: ([A-Za-z]:)?$library" "$work/out.txt" \
        || fail "minimal-host was not pointed at $library"
    grep -q '^record url=OpenProject json={.*"actionName":"OpenProject"' "$work/out.txt" \
        || fail "no OpenProject record"
    grep -q '"fncode":4003' "$work/out.txt" || fail "OpenProject record without its event code"
    grep -q '"account":"alice"' "$work/out.txt" || fail "record without the user info"
    grep -q '^record url=Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-替换 json={.*"actionName":"替换"' \
        "$work/out.txt" || fail "no record for the host's own action"
    grep -q '"duration":"250"' "$work/out.txt" || fail "host action without its duration"
    grep -q '^records received: 2$' "$work/out.txt" || fail "sink count"
}

# Configures tests/parent-host with ARGS..., builds the host's target alone
# (which must bring the library with it) and checks that the library's tree
# added nothing of its own to the host's tests and install.
build_parent_host() {
    step configure cmake -S "$source_dir/tests/parent-host" -B "$work/build" \
        -DUSERLOG_QT_MAJOR="$qt_major" "$@"
    if grep -n 'CMake Warning' "$work/configure.log" >&2; then
        cat "$work/configure.log"
        fail "the host's configure shows warnings"
    fi
    step build cmake --build "$work/build" --target minimal-host -j "$jobs"
    step ctest-list ctest --test-dir "$work/build" -N
    grep -q '^Total Tests: 1$' "$work/ctest-list.log" \
        || { cat "$work/ctest-list.log"; fail "the library's tree added tests to the host's"; }
    step host-install cmake --install "$work/build" --prefix "$work/host-prefix"
    installed=$(cd "$work/host-prefix" && find . -type f | sort | tr '\n' ' ')
    [ "$installed" = "./bin/libTRVUserActionLog.so ./bin/minimal-host " ] \
        || fail "the host's install is not its program and the library beside it: $installed"
}

case $way in
cmake)
    install_package
    # shellcheck disable=SC2086
    step configure cmake -S "$source_dir/examples/minimal-host" -B "$work/build" \
        ${USERLOG_HOST_CMAKE_ARGS:-} -DCMAKE_PREFIX_PATH="$prefix"
    step build cmake --build "$work/build"
    host=$(find "$work/build" -maxdepth 1 -type f -name 'minimal-host*' | head -n 1)
    run_host "$host" "$work/build/$library_name"
    # Installed somewhere else, the host finds the library beside itself.
    step host-install cmake --install "$work/build" --prefix "$work/moved"
    host=$(find "$work/moved/bin" -maxdepth 1 -type f -name 'minimal-host*' | head -n 1)
    run_host "$host" "$work/moved/bin/$library_name"
    ;;
qmake)
    install_package
    mkdir "$work/build"
    (cd "$work/build" && step qmake "$qmake" "$source_dir/examples/minimal-host-qmake/minimal-host-qmake.pro")
    step build make -C "$work/build" -j "$jobs"
    run_host "$work/build/minimal-host" "$work/build/libTRVUserActionLog.so"
    ;;
pkg-config)
    install_package
    pkg-config --validate TRVUserActionLog || fail "pkg-config finds the package invalid"
    flags=$(pkg-config --cflags --libs TRVUserActionLog) || fail "pkg-config --cflags --libs"
    echo "pkg-config --cflags --libs TRVUserActionLog: $flags"
    qtcore=$(pkg-config --cflags --libs "Qt${qt_major}Core")
    case " $flags " in
        *" -I$prefix/include/TRVUserActionLog "*) ;;
        *) fail "no include directory in the prefix" ;;
    esac
    for flag in $qtcore; do
        case " $flags " in
            *" $flag "*) ;;
            *) fail "Qt${qt_major}Core's $flag missing" ;;
        esac
    done
    case " $flags " in
        *TRVUserActionLog.so*|*-lTRVUserActionLog*) fail "the library is to be loaded, not linked" ;;
    esac
    [ "$(pkg-config --modversion TRVUserActionLog)" = 4.0 ] || fail "version"
    library=$(pkg-config --variable=library TRVUserActionLog)
    [ "$library" = "$prefix/lib/libTRVUserActionLog.so" ] || fail "library variable: $library"
    settings=$(pkg-config --variable=settings_example TRVUserActionLog)
    [ -f "$settings" ] || fail "settings_example variable: $settings"
    pkg-config --exists 'TRVUserActionLog >= 4' || fail "version comparison"
    echo "pkg-config: all checks passed"
    exit 0
    ;;
subdirectory)
    build_parent_host -DUSERLOG_TAKE_IN=subdirectory -DUSERLOG_SOURCE="$source_dir"
    run_host "$work/build/minimal-host" "$work/build/libTRVUserActionLog.so"
    run_host "$work/host-prefix/bin/minimal-host" "$work/host-prefix/bin/libTRVUserActionLog.so"
    ;;
fetchcontent)
    # A repository of the tree as it is: its tracked files and those not
    # ignored, whether committed or not.
    git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 \
        || fail "$source_dir is not a git checkout"
    clone=$work/clone
    mkdir "$clone"
    git -C "$source_dir" ls-files -z -co --exclude-standard \
        | (cd "$source_dir" && tar --null -T - --ignore-failed-read -cf -) \
        | tar -C "$clone" -xf - || fail "copy of the tree"
    step git-init git -C "$clone" init -q
    step git-add git -C "$clone" add -A
    step git-commit git -C "$clone" -c user.name=test -c user.email=test@localhost \
        commit -q -m "the tree under test"
    commit=$(git -C "$clone" rev-parse HEAD)
    build_parent_host -DUSERLOG_TAKE_IN=fetchcontent -DUSERLOG_SOURCE="$clone" \
        -DUSERLOG_GIT_TAG="$commit"
    [ -f "$work/build/_deps/trvuseractionlog-src/.git/HEAD" ] \
        || fail "FetchContent did not clone the repository"
    run_host "$work/build/minimal-host" "$work/build/libTRVUserActionLog.so"
    run_host "$work/host-prefix/bin/minimal-host" "$work/host-prefix/bin/libTRVUserActionLog.so"
    ;;
qt-mismatch)
    install_package
    other=$((11 - qt_major))
    if ! pkg-config --exists "Qt${other}Core"; then
        echo "SKIP: Qt $other is not installed here: no mismatch to refuse"
        exit 0
    fi
    # A CMake host that uses the other Qt.
    mkdir "$work/mismatch"
    {
        echo 'cmake_minimum_required(VERSION 3.16)'
        echo 'project(mismatch LANGUAGES CXX)'
        echo "find_package(Qt${other} REQUIRED COMPONENTS Core)"
        echo 'find_package(TRVUserActionLog 4 REQUIRED)'
    } >"$work/mismatch/CMakeLists.txt"
    if cmake -S "$work/mismatch" -B "$work/mismatch/build" -DCMAKE_PREFIX_PATH="$prefix" \
            >"$work/mismatch.log" 2>&1; then
        cat "$work/mismatch.log"
        fail "a Qt $other host configured against the Qt $qt_major package"
    fi
    cat "$work/mismatch.log"
    # CMake wraps the message: its words, joined again.
    tr -s ' \n' '  ' <"$work/mismatch.log" \
        | grep -q "was built against Qt $qt_major, but this project uses Qt $other\. The library runs in the host's process" \
        || fail "the refusal does not say why"
    # The qmake host built by the other Qt's qmake, against the package's
    # pkg-config file: qmake stops with the package's Qt in its message.
    [ "$(pkg-config --variable=qt_major TRVUserActionLog)" = "$qt_major" ] || fail "qt_major variable"
    case $other in 5) other_qmake=qmake ;; *) other_qmake=qmake$other ;; esac
    if command -v "$other_qmake" >/dev/null 2>&1; then
        mkdir "$work/qmake-mismatch"
        if (cd "$work/qmake-mismatch" && "$other_qmake" "$source_dir/examples/minimal-host-qmake/minimal-host-qmake.pro") \
                >"$work/qmake-mismatch.log" 2>&1; then
            cat "$work/qmake-mismatch.log"
            fail "a Qt $other qmake host configured against the Qt $qt_major package"
        fi
        cat "$work/qmake-mismatch.log"
        grep -q "TRVUserActionLog was built against Qt $qt_major, but this qmake is Qt $other" \
            "$work/qmake-mismatch.log" || fail "qmake's refusal does not say why"
    else
        echo "no $other_qmake here: the qmake host's refusal is not tried"
    fi
    echo "qt-mismatch: refused by the CMake package and by the pkg-config file's qmake host"
    exit 0
    ;;
*)
    fail "unknown way: $way"
    ;;
esac
echo "minimal-host ($way): all checks passed"
