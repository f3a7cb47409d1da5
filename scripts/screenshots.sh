#!/usr/bin/env bash
# Runs the program on a virtual display (Xvfb, openbox and trayer, by x11-session.sh) and
# saves pictures of it as PNG: the panel at rest, a pick with the lens over a colourful
# window, the About window; once at 96 dpi and once at 144 dpi (Xft.dpi), as a laptop at
# 150 % shows it.
#   scripts/screenshots.sh [--build DIR] [OUTPUT_DIR]
# DIR is the build to use (default: build; configured with the tests, whose helpers take
# the pictures); OUTPUT_DIR defaults to DIR/screenshots, with the 144-dpi pictures in its
# folder 144dpi.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
if [ "${1:-}" = --build ]; then
    build=$2
    shift 2
fi
out=${1:-$build/screenshots}

scripts/install-deps.sh test
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake -S . -B "$build" ${generator[@]+"${generator[@]}"} -DHUEVISTA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target huevista root_png colour_window

mkdir -p "$out"
out=$(cd "$out" && pwd)
build=$(cd "$build" && pwd)
for dpi in 96 144; do
    folder=$out
    [ "$dpi" = 96 ] || folder=$out/${dpi}dpi
    HUEVISTA="$build/huevista" E2E_TOOLS="$build/tests/e2e" \
        scripts/x11-session.sh --tray bash -c \
        'echo "Xft.dpi: $1" | xrdb -merge && exec bash tests/e2e/take_screenshots.sh "$2"' \
        screenshots "$dpi" "$folder"
done
