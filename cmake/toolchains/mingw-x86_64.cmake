# A 64-bit Windows build of the same code whose tests run under Wine: CTest starts each
# test program through wine64.
#   cmake -S . -B build-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HUEVISTA_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

if(EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
else()
  find_program(HUEVISTA_WINE64 NAMES wine64 wine REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HUEVISTA_WINE64})
endif()
