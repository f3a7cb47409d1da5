#!/usr/bin/env bash
# Runs the end-to-end cases of a build again and again while busy loops keep every core
# occupied, as on a loaded CI machine, and counts the failures of each case:
#   scripts/e2e-under-load.sh [--runs N] [--label L] [--exclude E] BUILD_DIR
# N defaults to 20, L to e2e (the X11 cases, and the Wine ones in a Windows build) and E,
# the label of cases left out, to wayland.
# Each failing run's output is kept in BUILD_DIR/e2e-under-load/run-K.log. Exits 1 if any
# run failed.
set -euo pipefail

runs=20
label=e2e
exclude=wayland
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --label) label=$2; shift 2 ;;
    --exclude) exclude=$2; shift 2 ;;
    -*) echo "usage: $0 [--runs N] [--label L] [--exclude E] BUILD_DIR" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--runs N] [--label L] [--exclude E] BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
logs=$build/e2e-under-load
mkdir -p "$logs"

busy=()
stop_busy() { [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true; }
trap stop_busy EXIT
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  busy+=($!)
done

declare -A failures=()
failed_runs=0
for run in $(seq "$runs"); do
  started=$(date +%s)
  if ctest --test-dir "$build" -L "$label" -LE "$exclude" -j "$(nproc)" --output-on-failure \
      >"$logs/run-$run.log" 2>&1; then
    echo "run $run: passed in $(($(date +%s) - started)) s"
    rm "$logs/run-$run.log"
  else
    failed_runs=$((failed_runs + 1))
    names=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Failed.*/\1/p' "$logs/run-$run.log" | tr '\n' ' ')
    echo "run $run: FAILED in $(($(date +%s) - started)) s: $names(log: $logs/run-$run.log)"
    for name in $names; do failures[$name]=$((${failures[$name]:-0} + 1)); done
  fi
done

echo "$((runs - failed_runs)) of $runs runs passed with $(nproc) busy loops running"
for name in "${!failures[@]}"; do echo "  $name failed ${failures[$name]} times"; done
[ "$failed_runs" -eq 0 ]
