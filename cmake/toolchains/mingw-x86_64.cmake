# A 64-bit Windows build of the same code whose tests run under Wine: CTest starts each
# test program through scripts/wine-session.sh --arch win64, which runs
# /usr/lib/wine/wine64 in a prefix inside the build folder.
#   cmake -S . -B build-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HUEVISTA_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR
    "${HUEVISTA_SOURCE_ROOT}/scripts/wine-session.sh;--arch;win64;--prefix;${CMAKE_BINARY_DIR}/wineprefix")
