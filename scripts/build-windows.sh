#!/usr/bin/env bash
# Builds the Windows programs with Debian's mingw-w64:
#   build-i686/huevista.exe     the 32-bit release, and its ZIP made by CPack,
#                               build-i686/Huevista-1.2-win32.zip
#   build-x86_64/huevista.exe   the same program for 64-bit Windows
#   scripts/build-windows.sh [--tests]    --tests builds the test programs of both too,
#                               with warnings as errors. Both builds register the same
#                               suites, run by ctest under Wine (scripts/wine-session.sh):
#                               build-x86_64's under wine64, build-i686's under the 32-bit
#                               loader in a 32-bit prefix, which needs a machine that runs
#                               32-bit code (scripts/runs-32-bit.sh; scripts/test.sh
#                               runs them only there, and says so elsewhere)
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
if [ "$with_tests" -eq 1 ] && ! reason=$(scripts/runs-32-bit.sh --why); then
  echo "build-i686's tests are built, but cannot run here: $reason"
fi
