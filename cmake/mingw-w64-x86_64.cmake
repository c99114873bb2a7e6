# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads),
# against the Qt that scripts/cross-qt-windows builds. Pass that Qt's prefix:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DUSERLOG_WINDOWS_QT=PREFIX
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(USERLOG_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${USERLOG_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${USERLOG_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${USERLOG_MINGW_TRIPLET}-windres)

# Try-compiles see the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES USERLOG_WINDOWS_QT)
if(NOT USERLOG_WINDOWS_QT)
    message(FATAL_ERROR "USERLOG_WINDOWS_QT: the prefix of the cross-built Qt (scripts/cross-qt-windows)")
endif()

# Prefixes given in CMAKE_PREFIX_PATH (an installed copy of this library)
# hold Windows packages too.
set(CMAKE_FIND_ROOT_PATH ${USERLOG_WINDOWS_QT} /usr/${USERLOG_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
list(APPEND CMAKE_PREFIX_PATH ${USERLOG_WINDOWS_QT})
# Qt's moc, rcc and uic of that prefix are Linux programs; everything else
# comes from the Windows side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every suite runs under Wine (scripts/wine-run), in a Wine prefix of this
# build tree's own (make windows-check creates it before the tests run).
get_filename_component(_userlog_source_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
if(NOT USERLOG_WINEPREFIX)
    set(USERLOG_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR env USERLOG_WINDOWS_QT=${USERLOG_WINDOWS_QT}
    WINEPREFIX=${USERLOG_WINEPREFIX} ${_userlog_source_dir}/scripts/wine-run)
