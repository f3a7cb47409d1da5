#!/usr/bin/env bash
# Runs a command inside a private virtual X display:
#   scripts/x11-session.sh [--no-wm] [--no-shm] [--tray] [--screen WxH] COMMAND [ARGS...]
# Starts Xvfb on a free display number with a screen of 1280x800 or WxH (without MIT-SHM
# with --no-shm, as a remote display would be); RandR can shrink the screen later but not
# make it larger than that. Then openbox (unless --no-wm) and, with --tray,
# trayer as a system tray host, waits until each is ready, runs COMMAND with DISPLAY set,
# and stops everything it started when it ends. Exits with COMMAND's status.
# For tests that restart the tray host, HUEVISTA_TRAYER_PID names the running trayer and
# HUEVISTA_TRAYER_COMMAND holds the command line that starts another.
set -euo pipefail

with_wm=1
with_tray=0
screen_size=1280x800
xvfb_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-wm) with_wm=0; shift ;;
    --tray) with_tray=1; shift ;;
    --no-shm) xvfb_options+=(-extension MIT-SHM); shift ;;
    --screen)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "x11-session: --screen needs WxH" >&2; exit 2; }
      screen_size=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "x11-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--no-wm] [--no-shm] [--tray] [--screen WxH] COMMAND [ARGS...]" >&2; exit 2; }

workdir=$(mktemp -d "${TMPDIR:-/tmp}/x11-session.XXXXXX")
pids=()
cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Polls a check up to ~10 s; no fixed sleeps.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 200); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "x11-session: $what did not become ready" >&2
  return 1
}

# Xvfb picks a free display number itself and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -noreset ${xvfb_options[@]+"${xvfb_options[@]}"} \
  3>"$workdir/display" \
  >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
wait_for "Xvfb" test -s "$workdir/display" || { cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"

if [ "$with_wm" -eq 1 ]; then
  # The startup command runs once openbox handles requests; the EWMH check window alone
  # appears earlier, and a window mapped in between can go unmanaged.
  openbox --sm-disable --startup "touch $workdir/openbox-ready" >"$workdir/openbox.log" 2>&1 &
  pids+=($!)
  wait_for "openbox" test -e "$workdir/openbox-ready" ||
    { cat "$workdir/openbox.log" >&2; exit 1; }
fi

if [ "$with_tray" -eq 1 ]; then
  export HUEVISTA_TRAYER_COMMAND="trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 --SetDockType true --transparent false"
  $HUEVISTA_TRAYER_COMMAND >"$workdir/trayer.log" 2>&1 &
  pids+=($!)
  export HUEVISTA_TRAYER_PID=$!
  wait_for "trayer" sh -c 'xdotool search --onlyvisible --class trayer | grep -q .' ||
    { cat "$workdir/trayer.log" >&2; exit 1; }
fi

status=0
"$@" || status=$?
exit "$status"
