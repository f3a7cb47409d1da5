#!/usr/bin/env bash
# Builds the Windows programs with Debian's mingw-w64:
#   build-i686/huevista.exe     the 32-bit release, and its ZIP made by CPack,
#                               build-i686/Huevista-1.2-win32.zip
#   build-x86_64/huevista.exe   the same program for 64-bit Windows, whose tests run
#                               under Wine (scripts/test.sh)
#   scripts/build-windows.sh [--tests]    --tests builds the test programs of both too
#                               (only the x86_64 ones run, under Wine; the i686 ones show
#                               that the tests compile for a 32-bit target), with warnings
#                               as errors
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

tests=OFF
[ "$with_tests" -eq 1 ] && tests=ON
options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DHUEVISTA_BUILD_TESTS=$tests
  -DHUEVISTA_WERROR=$tests -DHUEVISTA_BUILD_BENCHMARKS=OFF)

cmake -S . -B build-i686 "${options[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
cmake --build build-i686 -j "$jobs"
(cd build-i686 && cpack -G ZIP >/dev/null)

cmake -S . -B build-x86_64 "${options[@]}" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake
cmake --build build-x86_64 -j "$jobs"

ls -l build-i686/huevista.exe build-i686/Huevista-*-win32.zip build-x86_64/huevista.exe
