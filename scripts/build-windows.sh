#!/usr/bin/env bash
# Builds the Windows programs with Debian's mingw-w64:
#   build-i686/huevista.exe     the 32-bit release, and its ZIP made by CPack,
#                               build-i686/Huevista-1.2-win32.zip
#   build-x86_64/huevista.exe   the same program for 64-bit Windows, whose tests run
#                               under Wine (scripts/test.sh)
#   scripts/build-windows.sh [--tests]    --tests builds the x86_64 test programs too
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

with_tests=0
case "${1:-}" in
  --tests) with_tests=1 ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

scripts/install-deps.sh windows

cmake -S . -B build-i686 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake \
  -DHUEVISTA_BUILD_TESTS=OFF -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build-i686 -j "$jobs"
(cd build-i686 && cpack -G ZIP >/dev/null)

tests=OFF
[ "$with_tests" -eq 1 ] && tests=ON
cmake -S . -B build-x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake \
  -DHUEVISTA_BUILD_TESTS=$tests -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build-x86_64 -j "$jobs"

ls -l build-i686/huevista.exe build-i686/Huevista-*-win32.zip build-x86_64/huevista.exe
