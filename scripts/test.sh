#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every suite:
#   build/           the program and all tests (the exhaustive colour test included);
#                    the X11 backend's suites in a section of their own, each run in a
#                    private Xvfb session (scripts/x11-session.sh)
#   build-portable/  the colour readout forced onto its portable arithmetic
#   build-sanitize/  the tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   build-i686/, build-x86_64/  the Windows programs (scripts/build-windows.sh); the
#                    x86_64 build's suites run under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh test

section() { printf '\n=== %s ===\n' "$*"; }

section "main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_BUILD_TESTS=ON -DHUEVISTA_BUILD_BENCHMARKS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" -LE x11

section "X11 backend on virtual displays"
ctest --test-dir build --output-on-failure -j "$jobs" -L x11

section "portable arithmetic"
cmake -S . -B build-portable -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_PORTABLE_HSL=ON -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build-portable -j "$jobs" --target readout_tests readout_exhaustive_tests
ctest --test-dir build-portable --output-on-failure -j "$jobs" -L readout

section "sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHUEVISTA_WERROR=ON \
  -DHUEVISTA_SANITIZE=address,undefined -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE slow

section "Windows builds, tests under Wine"
# Both .exe files (the i686 release and its ZIP, the x86_64 build with its tests), then
# the x86_64 suites through wine64: the headless suites, the exhaustive colour test, the
# GDI text engine, the Win32 backend and the program end to end on private displays.
scripts/build-windows.sh --tests
ctest --test-dir build-x86_64 --output-on-failure -j "$jobs"

section "all suites passed"
