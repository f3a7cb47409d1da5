#!/usr/bin/env bash
# The program's start-up and its first pick on the native Wayland backend under headless
# sway, side by side with the same program on X11 (Xvfb and openbox), in interleaved
# rounds (each round starts one of the two first, in turn), and prints for each, over the
# rounds, the median and range of:
#   time from the fork to the panel painted on the screen;
#   time from `huevista --pick` (what a key bound in the desktop runs) to the panel at the
#   lower right showing the colour under the pointer: the capture, the overlay and one
#   sample;
#   resident memory after the settle time (2 s);
# then the Wayland program's medians as ratios of the X11 program's.
#   bench/startup/run-wayland.sh [--build DIR] [--runs N] [--settle-seconds S] [--realtime]
# DIR is a configured build with the Wayland backend and benchmarks (default: build); the
# program and the probe (pick_probe) are brought up to date there first. Both screens are
# 1280 x 800, painted one colour; the probe reads them a few pixels at a time (X11: the
# root window, Wayland: the compositor's copy of them, which waits for the next frame),
# each as fast as it answers.
# --realtime runs everything at a real-time priority (chrt -f 10, as root), so that builds
# beside it on a busy machine do not make the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build runs=21 settle_seconds=2 priority=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --settle-seconds) settle_seconds=$2; shift 2 ;;
        --realtime) priority=(chrt -f 10); shift ;;
        *) echo "usage: $0 [--build DIR] [--runs N] [--settle-seconds S] [--realtime]" >&2
           exit 2 ;;
    esac
done
[ -f "$build/CMakeCache.txt" ] || { echo "run-wayland.sh: $build is not a configured build" >&2; exit 2; }
cmake --build "$build" --target huevista pick_probe >/dev/null
build=$(realpath "$build")

readonly BACKGROUND=3A7F2C
results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "Starting $build/huevista $runs times on headless sway and on Xvfb + openbox," \
     "interleaved${priority[*]:+ (real-time)}..." >&2
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# sway's session outside, Xvfb's inside it: each round has both at hand. The X11 program
# gets no WAYLAND_DISPLAY, so it cannot choose the native backend.
${priority[@]+"${priority[@]}"} scripts/wayland-session.sh --background "$BACKGROUND" \
    scripts/x11-session.sh bash -c '
    runs=$1 settle=$2 build=$3 background=$4
    xsetroot -solid "#$background"
    probe=("$build/bench/startup/pick_probe" --settle-seconds "$settle")
    x11() {
        echo "x11 $(env -u WAYLAND_DISPLAY HUEVISTA_PLATFORM=x11 \
            "${probe[@]}" --x11 "$build/huevista")"
    }
    wayland() {
        echo "wayland $(HUEVISTA_PLATFORM=wayland "${probe[@]}" --wayland "$build/huevista")"
    }
    # A first start of each, unmeasured: the libraries and fonts come from the disk.
    x11 >/dev/null && wayland >/dev/null || exit 1
    for ((i = 1; i <= runs; i++)); do
        if ((i % 2)); then x11 && wayland || exit 1; else wayland && x11 || exit 1; fi
    done' run "$runs" "$settle_seconds" "$build" "$BACKGROUND" >"$results"

RESULTS=$results
source bench/startup/summary.sh

printf "%-44s %10s %10s %10s  %-6s %4s\n" measure median min max unit runs
for program in wayland x11; do
    summary "$program" painted_ms "$program: exec to panel painted" ms 1
    summary "$program" sample_ms "$program: --pick to first sample shown" ms 1
    summary "$program" rss_kib "$program: resident memory after ${settle_seconds} s idle" KiB 0
done
for field in painted_ms sample_ms; do
    awk -v ours="$(median wayland "$field")" -v theirs="$(median x11 "$field")" -v field="$field" \
        'BEGIN { printf "%-44s %10.2f\n", "wayland / x11, " field ":", ours / theirs }'
done
echo "load average before and after: $load_before, $(cut -d' ' -f1-3 /proc/loadavg)"
