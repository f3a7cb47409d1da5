#!/usr/bin/env bash
# The Windows program's start-up under Wine, against the floor of a minimal Win32 window
# program (bare_window_win32: register a class, make a popup window, show it, paint it on
# WM_PAINT), and against the same program drawing one line of text (the first font of a
# Wine process loads Wine's font list), in interleaved rounds on a private Xvfb with openbox, with the Wine server
# already running (as on a desktop where Wine is in use): the same measures as run.sh, then
# the program's median time to painted as a ratio of the floor's.
#   bench/startup/run-wine.sh [--build DIR] [--windows DIR] [--runs N] [--settle-seconds S]
# DIR is a configured native build with benchmarks (for startup_probe; default: build);
# the Windows programs come from the x86_64 build (default: build-x86_64), brought up to
# date first. Wine runs in a prefix of its own inside that build.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build windows=build-x86_64 runs=21 settle_seconds=2
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --windows) windows=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --settle-seconds) settle_seconds=$2; shift 2 ;;
        *) echo "usage: $0 [--build DIR] [--windows DIR] [--runs N] [--settle-seconds S]" >&2
           exit 2 ;;
    esac
done
for dir in "$build" "$windows"; do
    [ -f "$dir/CMakeCache.txt" ] || { echo "run-wine.sh: $dir is not a configured build" >&2; exit 2; }
done
cmake --build "$build" --target startup_probe >/dev/null
cmake --build "$windows" --target huevista bare_window_win32 >/dev/null

prefix=$(realpath -m "$windows/wineprefix-bench")
results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "Starting huevista.exe and bare_window_win32.exe (without and with text) $runs times each under Wine on" \
     "Xvfb + openbox..." >&2
scripts/x11-session.sh bash -c '
    runs=$1 settle=$2 build=$3 windows=$4 prefix=$5
    # The prefix made (once), then a server kept running through every round.
    scripts/wine-session.sh --prefix "$prefix" --shutdown cmd /c exit >/dev/null 2>&1 || exit 1
    export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    wineserver -p
    trap "wineserver -k" EXIT
    wine=/usr/lib/wine/wine64
    bare=$windows/bench/startup/win32/bare_window_win32.exe
    probe=("$build/bench/startup/startup_probe" --settle-seconds "$settle" --idle-seconds 0)
    # A first start of each, unmeasured: Wine reads the prefix and its libraries from disk.
    "${probe[@]}" "$wine" "$windows/huevista.exe" >/dev/null || exit 1
    "${probe[@]}" --title "Bare Win32 window" "$wine" "$bare" >/dev/null || exit 1
    for ((i = 1; i <= runs; i++)); do
        echo "huevista.exe $("${probe[@]}" "$wine" "$windows/huevista.exe")" || exit 1
        echo "bare_win32 $("${probe[@]}" --title "Bare Win32 window" "$wine" "$bare")" || exit 1
        echo "bare_win32_text $("${probe[@]}" --title "Bare Win32 window" "$wine" "$bare" \
            text)" || exit 1
    done' run "$runs" "$settle_seconds" "$build" "$windows" "$prefix" >"$results"

RESULTS=$results
source bench/startup/summary.sh
report "$settle_seconds" 0 huevista.exe bare_win32 bare_win32_text
