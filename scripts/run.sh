#!/usr/bin/env bash
# Builds the program. (There is no window yet: the colour readout library comes first.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUEVISTA_BUILD_TESTS=OFF -DHUEVISTA_BUILD_BENCHMARKS=OFF
cmake --build build -j "$(nproc)"
echo "Huevista has no window yet: this builds the colour readout library only."
