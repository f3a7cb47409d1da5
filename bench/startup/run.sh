#!/usr/bin/env bash
# Starts the program again and again on a private Xvfb with openbox, each time followed
# by the floor it is measured against (bare_window: a bare Xlib program mapping and
# painting a window of the panel's size) and by gcolor3 when it is installed, in
# interleaved rounds, and prints for each, over the rounds, the median and range of:
#   time from the fork to the window's MapNotify, and to it painted on the screen;
#   resident memory after the settle time (2 s) idle;
#   wake-ups (context switches) per second while idle, over the first --idle-runs rounds
#   (the program only);
# then the program's median times as ratios of the others'.
#   bench/startup/run.sh [--build DIR] [--runs N] [--idle-runs N] [--idle-seconds S]
#                        [--settle-seconds S] [--tray] [--realtime]
# DIR is a configured build with benchmarks (default: build); the program, the probe and
# the bare window are brought up to date there first. --realtime runs the session (server,
# window manager, probe and programs) at a real-time priority (chrt -f 10, as root), so
# that builds running beside it on a busy machine do not make the figures: all of them
# still take longer than on an idle machine, the floor too. The load (uptime) is reported
# with the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build runs=21 idle_runs=5 idle_seconds=10 settle_seconds=2 session_options=() priority=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --idle-runs) idle_runs=$2; shift 2 ;;
        --idle-seconds) idle_seconds=$2; shift 2 ;;
        --settle-seconds) settle_seconds=$2; shift 2 ;;
        --tray) session_options+=(--tray); shift ;;
        --realtime) priority=(chrt -f 10); shift ;;
        *) echo "usage: $0 [--build DIR] [--runs N] [--idle-runs N] [--idle-seconds S]" \
                "[--settle-seconds S] [--tray] [--realtime]" >&2
           exit 2 ;;
    esac
done
[ -f "$build/CMakeCache.txt" ] || { echo "run.sh: $build is not a configured build" >&2; exit 2; }
cmake --build "$build" --target huevista startup_probe bare_window >/dev/null
gcolor3=$(command -v gcolor3 || true)

results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "Starting $build/huevista, bare_window${gcolor3:+ and gcolor3} $runs times each on" \
     "Xvfb + openbox${session_options[*]:+ + trayer}${priority[*]:+ (real-time)}..." >&2
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
${priority[@]+"${priority[@]}"} scripts/x11-session.sh ${session_options[@]+"${session_options[@]}"} bash -c '
    runs=$1 idle_runs=$2 idle_seconds=$3 settle=$4 build=$5 gcolor3=$6
    probe=("$build/bench/startup/startup_probe" --settle-seconds "$settle")
    for ((i = 1; i <= runs; i++)); do
        idle=0
        ((i <= idle_runs)) && idle=$idle_seconds
        echo "huevista $("${probe[@]}" --idle-seconds "$idle" "$build/huevista")" || exit 1
        echo "bare $("${probe[@]}" --idle-seconds 0 --title "Bare Xlib window" \
            "$build/bench/startup/bare_window")" || exit 1
        if [ -n "$gcolor3" ]; then
            echo "gcolor3 $("${probe[@]}" --idle-seconds 0 --any-window "$gcolor3")" || exit 1
        fi
    done' run "$runs" "$idle_runs" "$idle_seconds" "$settle_seconds" "$build" "$gcolor3" \
    >"$results"

RESULTS=$results
source bench/startup/summary.sh

programs=(huevista bare)
[ -n "$gcolor3" ] && programs+=(gcolor3)
report "$settle_seconds" "$idle_seconds" "${programs[@]}"
echo "load average before and after: $load_before, $(cut -d' ' -f1-3 /proc/loadavg)"
