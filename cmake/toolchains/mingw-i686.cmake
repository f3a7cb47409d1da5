# The release build: a 32-bit Windows program. Doubles in SSE2 registers, so every
# stored double is rounded as the readout expects. (The program itself is linked for the
# GUI subsystem by platform/win32; test programs stay console programs.) CTest starts
# each test program through scripts/wine-session.sh --arch win32: Wine's 32-bit loader,
# /usr/lib/wine/wine, in a 32-bit prefix inside the build folder. That runs only where
# the machine runs 32-bit code (scripts/runs-32-bit.sh); scripts/test.sh asks first.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HUEVISTA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

string(APPEND CMAKE_C_FLAGS_INIT " -msse2 -mfpmath=sse")
string(APPEND CMAKE_CXX_FLAGS_INIT " -msse2 -mfpmath=sse")

set(CMAKE_CROSSCOMPILING_EMULATOR
    "${HUEVISTA_SOURCE_ROOT}/scripts/wine-session.sh;--arch;win32;--prefix;${CMAKE_BINARY_DIR}/wineprefix")
