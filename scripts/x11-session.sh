#!/usr/bin/env bash
# Runs a command inside a private virtual X display:
#   scripts/x11-session.sh [--wm openbox|xfwm4|i3|twm|none] [--no-wm] [--picom] [--no-shm]
#                          [--tray] [--screen WxH] [--depth 16|24|30] COMMAND [ARGS...]
# Starts Xvfb on a free display number with a screen of 1280x800 or WxH, 24 bits deep or
# DEPTH bits (without MIT-SHM with --no-shm, as a remote display would be); RandR can
# shrink the screen later but not make it larger than that. Then a window manager: openbox (the default); xfwm4 with its
# compositor on, on a private session bus for its settings; i3 or twm with a minimal
# configuration of their own; or none (--wm none, or --no-wm). With --picom, picom
# composites the screen too; with --tray, trayer is the system tray host. Each is waited
# for until it is ready; then COMMAND runs with DISPLAY set (WAYLAND_DISPLAY unset) and
# HUEVISTA_WM naming the window manager, and everything started here stops when it ends.
# Exits with COMMAND's status.
# For tests that restart the tray host, HUEVISTA_TRAYER_PID names the running trayer and
# HUEVISTA_TRAYER_COMMAND holds the command line that starts another.
set -euo pipefail

usage="usage: $0 [--wm openbox|xfwm4|i3|twm|none] [--no-wm] [--picom] [--no-shm] [--tray] [--screen WxH] [--depth 16|24|30] COMMAND [ARGS...]"
wm=openbox
with_picom=0
with_tray=0
screen_size=1280x800
depth=24
xvfb_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --wm)
      [[ "${2:-}" =~ ^(openbox|xfwm4|i3|twm|none)$ ]] ||
        { echo "x11-session: --wm needs openbox, xfwm4, i3, twm or none" >&2; exit 2; }
      wm=$2; shift 2 ;;
    --no-wm) wm=none; shift ;;
    --picom) with_picom=1; shift ;;
    --tray) with_tray=1; shift ;;
    --no-shm) xvfb_options+=(-extension MIT-SHM); shift ;;
    --screen)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "x11-session: --screen needs WxH" >&2; exit 2; }
      screen_size=$2; shift 2 ;;
    --depth)
      [[ "${2:-}" =~ ^(16|24|30)$ ]] || { echo "x11-session: --depth needs 16, 24 or 30" >&2; exit 2; }
      depth=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "x11-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }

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

# Starts a background program with its output in the work folder, remembered for the
# clean-up; sets started_pid.
start() {
  local log=$1
  shift
  "$@" >"$workdir/$log.log" 2>&1 &
  started_pid=$!
  pids+=("$started_pid")
}

# ready_or_fail LOG WHAT CHECK...: waits for CHECK; on failure shows the program's log.
ready_or_fail() {
  local log=$1 what=$2
  shift 2
  wait_for "$what" "$@" || { cat "$workdir/$log.log" >&2; exit 1; }
}

# An EWMH window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root.
ewmh_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# Whether a selection has an owner (a compositor holds _NET_WM_CM_S0): xprop cannot
# tell, so Xlib is asked directly.
selection_owned() {
  python3 -c '
import ctypes, sys
xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XGetSelectionOwner.restype = ctypes.c_ulong
display = xlib.XOpenDisplay(None)
sys.exit(0 if display and xlib.XGetSelectionOwner(display, xlib.XInternAtom(display, sys.argv[1].encode(), 0)) else 1)
' "$1"
}

# A window manager without EWMH (twm) shows it is running only by managing windows: a
# probe window is mapped until its frame appears around it.
reparented() {
  local id parent
  id=$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ { print $4 }') || return 1
  parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ { print $4 }')
  [ -n "$parent" ] && [ "$parent" != "$(xwininfo -root | awk '/Window id:/ { print $4; exit }')" ]
}

start_openbox() {
  # The startup command runs once openbox handles requests; the EWMH check window alone
  # appears earlier, and a window mapped in between can go unmanaged.
  start openbox openbox --sm-disable --startup "touch $workdir/openbox-ready"
  ready_or_fail openbox "openbox" test -e "$workdir/openbox-ready"
}

start_xfwm4() {
  # xfwm4 reads its settings from xfconfd over the session bus; a private bus keeps them
  # (the defaults: compositor on, full-screen override-redirect windows unredirected)
  # away from any desktop and ends with the session. Vertical blank sync needs GL, which
  # Xvfb lacks; without it the compositor fails to start.
  mkdir -p "$workdir/config"
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog 2>/dev/null) ||
    { echo "x11-session: no session bus for xfwm4" >&2; exit 1; }
  pids+=("$(sed -n 2p <<<"$bus")")
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 <<<"$bus") XDG_CONFIG_HOME="$workdir/config" \
    NO_AT_BRIDGE=1 start xfwm4 xfwm4 --compositor=on --vblank=off --sm-client-disable
  ready_or_fail xfwm4 "xfwm4" ewmh_wm_running
  ready_or_fail xfwm4 "xfwm4's compositor" selection_owned _NET_WM_CM_S0
}

start_i3() {
  # Floating windows keep the place they ask for; no bar, so no dock takes screen space.
  cat >"$workdir/i3.conf" <<CONFIG
# i3 config file (v4)
font pango:monospace 8
ipc-socket $workdir/i3.sock
focus_follows_mouse no
CONFIG
  start i3 i3 -c "$workdir/i3.conf"
  ready_or_fail i3 "i3" ewmh_wm_running
}

start_twm() {
  # Windows that do not ask for a place go anywhere rather than wait for a click that
  # places them; titles and borders stay as twm draws them. Xvfb has only the "fixed"
  # font, and twm stops when a font it wants is missing.
  cat >"$workdir/twmrc" <<CONFIG
RandomPlacement
NoGrabServer
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
CONFIG
  start twm twm -f "$workdir/twmrc"
  start probe xmessage -name twm-probe -geometry +0+0 probe
  ready_or_fail twm "twm" reparented twm-probe
  kill "$started_pid"
}

start_picom() {
  # The xrender backend: Xvfb has no GL. Full-screen windows unredirected, as many
  # configurations have it and xfwm4 does by default.
  start picom picom --backend xrender --unredir-if-possible
  ready_or_fail picom "picom" selection_owned _NET_WM_CM_S0
}

# Xvfb picks a free display number itself and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 "${screen_size}x${depth}" -nolisten tcp -noreset ${xvfb_options[@]+"${xvfb_options[@]}"} \
  3>"$workdir/display" \
  >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
wait_for "Xvfb" test -s "$workdir/display" || { cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"
# Run from a Wayland desktop, the program would choose the desktop's compositor over this.
unset WAYLAND_DISPLAY

case "$wm" in
  openbox) start_openbox ;;
  xfwm4) start_xfwm4 ;;
  i3) start_i3 ;;
  twm) start_twm ;;
esac
export HUEVISTA_WM=$wm
[ "$with_picom" -eq 0 ] || start_picom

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
