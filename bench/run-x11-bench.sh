#!/usr/bin/env bash
# Runs bench/x11_pick_bench on private Xvfb displays of three sizes, and once without
# MIT-SHM (as a remote display would be), and prints Google Benchmark's tables.
#   bench/run-x11-bench.sh [build folder]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build}/bench/x11_pick_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build build --target x11_pick_bench)" >&2; exit 1; }

run_on_display() {  # size, extra Xvfb options...
  local size=$1
  shift
  local dir
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" 3>"$dir/display" 2>/dev/null &
  local xvfb=$!
  for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
  echo "=== ${size} $* ==="
  DISPLAY=":$(cat "$dir/display")" "$bench" --benchmark_min_time=0.5 2>&1 | grep -E "^(BM_|Bench|---)" || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
}

for size in 1920x1080 3840x2160 7680x4320; do run_on_display "$size"; done
run_on_display 3840x2160 -extension MIT-SHM
