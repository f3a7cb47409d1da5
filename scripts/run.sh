#!/usr/bin/env bash
# Builds the program and starts it on the user's X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHUEVISTA_BUILD_TESTS=OFF -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build -j "$(nproc)" --target huevista
exec build/huevista "$@"
