#!/usr/bin/env bash
# Starts the program again and again on a private Xvfb with openbox and prints, over the
# runs, the median and range of:
#   time from the fork to the panel's MapNotify, and to its strip painted on the screen;
#   resident memory after 2 s idle;
#   wake-ups (context switches) per second while idle, over the first --idle-runs runs.
#   bench/startup/run.sh [--build DIR] [--runs N] [--idle-runs N] [--idle-seconds S] [--tray]
# DIR is a configured build with benchmarks (default: build); the program and the probe
# are brought up to date there first.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build runs=20 idle_runs=5 idle_seconds=10 session_options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --idle-runs) idle_runs=$2; shift 2 ;;
        --idle-seconds) idle_seconds=$2; shift 2 ;;
        --tray) session_options+=(--tray); shift ;;
        *) echo "usage: $0 [--build DIR] [--runs N] [--idle-runs N] [--idle-seconds S] [--tray]" >&2
           exit 2 ;;
    esac
done
[ -f "$build/CMakeCache.txt" ] || { echo "run.sh: $build is not a configured build" >&2; exit 2; }
cmake --build "$build" --target huevista startup_probe >/dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "Starting $build/huevista $runs times on Xvfb + openbox${session_options[*]:+ + trayer}..." >&2
scripts/x11-session.sh ${session_options[@]+"${session_options[@]}"} bash -c '
    for ((i = 1; i <= $1; i++)); do
        idle=0
        ((i <= $2)) && idle=$3
        "$4/bench/startup/startup_probe" --idle-seconds "$idle" "$4/huevista" || exit 1
    done' run "$runs" "$idle_runs" "$idle_seconds" "$build" >"$results"

# summary FIELD TITLE UNIT DECIMALS: median, minimum and maximum of FIELD over the runs
# that measured it.
summary() {
    grep -o "$1=[0-9.]*" "$results" | cut -d= -f2 | sort -g |
        awk -v title="$2" -v unit="$3" -v decimals="$4" '
        { v[NR] = $1 }
        END {
            if (NR == 0) exit
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            number = "%10." decimals "f"
            printf "%-34s " number " " number " " number "  %-6s %4d\n",
                title, median, v[1], v[NR], unit, NR
        }'
}

printf "%-34s %10s %10s %10s  %-6s %4s\n" measure median min max unit runs
summary mapped_ms "exec to panel mapped" ms 1
summary painted_ms "exec to strip painted" ms 1
summary rss_kib "resident memory after 2 s idle" KiB 0
summary wakeups_per_s "wake-ups while idle (${idle_seconds} s)" "/s" 2
