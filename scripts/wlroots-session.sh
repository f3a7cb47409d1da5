#!/usr/bin/env bash
# Runs a command inside a private session of a wlroots compositor, as the user tester:
#   scripts/wlroots-session.sh --compositor sway|labwc [--background RRGGBB] [--screen WxH]
#                              [--keep DIR] COMMAND [ARGS...]
# Made for the Debian 13 root (scripts/debian-root.sh run scripts/wlroots-session.sh ...),
# with sway 1.10 and labwc 0.8 (wlroots 0.18). Run as root: the session gets a network
# namespace of its own, then everything runs as tester (uid 1000) with a fresh HOME and
# XDG_RUNTIME_DIR under /tmp: a private session bus, the compositor headless (one output,
# HEADLESS-1, of 1280x800 or WxH, the pixman renderer) with XWayland, swaybg painting the
# output RRGGBB, pipewire, xdg-desktop-portal-wlr and xdg-desktop-portal. Waits until each
# part answers, runs COMMAND as tester and stops everything it started when COMMAND ends,
# fails or this script is signalled. Exits with COMMAND's status. With --keep, what COMMAND
# left in HUEVISTA_SESSION_OUT is copied to DIR afterwards, and when it failed, the session's
# logs too (DIR/logs).
# COMMAND keeps the caller's environment and gets besides:
#   WAYLAND_DISPLAY           the compositor's socket, an absolute path
#   DISPLAY                   XWayland (wlroots' XWayland takes no cookie: it admits the
#                             compositor's user, so there is no XAUTHORITY)
#   DBUS_SESSION_BUS_ADDRESS  the private session bus
#   XDG_RUNTIME_DIR, HOME     the session's own, tester's alone
#   XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=sway or labwc:wlroots
#   SWAYSOCK                  sway's IPC socket, for swaymsg (sway only)
#   HUEVISTA_WLROOTS_COMPOSITOR  sway or labwc
#   HUEVISTA_WAYLAND_BACKGROUND  the output's colour, RRGGBB
#   HUEVISTA_SESSION_LOGS     the folder of the parts' logs
#   HUEVISTA_SESSION_OUT      a folder of tester's for what COMMAND leaves (pictures)
# The seat has no input devices of its own (WLR_LIBINPUT_NO_DEVICES): give input with
# wlroots' virtual pointer and keyboard, which reach every client.
set -euo pipefail

usage="usage: $0 --compositor sway|labwc [--background RRGGBB] [--screen WxH] [--keep DIR] COMMAND [ARGS...]"
compositor=
background=3A7BD5
screen_size=1280x800
keep=""
arguments=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --compositor)
      [[ "${2:-}" =~ ^(sway|labwc)$ ]] || { echo "wlroots-session: --compositor needs sway or labwc" >&2; exit 2; }
      compositor=$2; shift 2 ;;
    --background)
      [[ "${2:-}" =~ ^[0-9A-Fa-f]{6}$ ]] || { echo "wlroots-session: --background needs RRGGBB" >&2; exit 2; }
      background=${2^^}; shift 2 ;;
    --screen)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "wlroots-session: --screen needs WxH" >&2; exit 2; }
      screen_size=$2; shift 2 ;;
    --keep)
      [ -n "${2:-}" ] || { echo "wlroots-session: --keep needs a folder" >&2; exit 2; }
      keep=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "wlroots-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ -n "$compositor" ] && [ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "wlroots-session: needs root, for a network namespace and to run as tester" >&2; exit 2; }
readonly SESSION_USER=tester
id "$SESSION_USER" >/dev/null 2>&1 || { echo "wlroots-session: no user $SESSION_USER" >&2; exit 2; }

# X displays listen on abstract sockets, which belong to the network namespace, not to the
# root's folders: XWayland's :0 here would clash with a host's Xvfb :0 or another session's.
# A namespace of our own gives each session the whole range; nothing here needs the network
# (every part speaks over unix sockets), so it stays without even loopback.
if [ "${HUEVISTA_WLROOTS_NETNS:-}" != "$$" ]; then
  exec unshare --net -- env HUEVISTA_WLROOTS_NETNS=$$ "$0" "${arguments[@]}"
fi
unset HUEVISTA_WLROOTS_NETNS

workdir=$(mktemp -d "${TMPDIR:-/tmp}/wlroots-session.XXXXXX")
chmod 0755 "$workdir"
home=$workdir/home
runtime=$workdir/runtime
logs=$workdir/logs
out=$workdir/out
# The compositor's config and what it tells us, written by tester.
state=$workdir/compositor
mkdir -m 0700 "$home" "$runtime"
mkdir -m 0755 "$logs" "$state" "$out"
chown "$SESSION_USER:$SESSION_USER" "$home" "$runtime" "$logs" "$state" "$out"

pids=()
# A second signal during the clean-up (CTest's, say) must not leave the rest running.
cleanup() {
  local status=$?
  trap '' INT TERM
  stop_parts
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    rm -rf "$keep/logs"
    cp -r "$out/." "$keep/" 2>/dev/null || true
    [ "$status" -eq 0 ] || cp -r "$logs" "$keep/logs" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# CTest ends a case that overran with SIGKILL, which no trap sees; debian-root.sh's PID
# namespace ends the processes, and a watcher outside the tree removes the folder.
( (tail --pid=$$ -f /dev/null; rm -rf "$workdir") </dev/null >/dev/null 2>&1 & )

session_name=wlroots-session
source "$(dirname "$0")/session-parts.sh"

# "${as_tester[@]}" COMMAND...: COMMAND as the session's user, in the session's environment.
# An array, not a function: a function put in the background runs in a subshell, whose pid
# ($!) is not COMMAND's, so killing it would leave COMMAND running.
as_tester=(setpriv --reuid="$SESSION_USER" --regid="$SESSION_USER" --init-groups --
  env HOME="$home" USER="$SESSION_USER" LOGNAME="$SESSION_USER")
bus_caller=("${as_tester[@]}")

# spawn LOG COMMAND...: a part of the session in the background, as tester.
spawn() {
  local log=$1
  shift
  "${as_tester[@]}" "$@" >"$logs/$log" 2>&1 &
  pids+=($!)
}

export XDG_RUNTIME_DIR=$runtime XDG_SESSION_TYPE=wayland
unset WAYLAND_DISPLAY WAYLAND_SOCKET DISPLAY XAUTHORITY SWAYSOCK DBUS_SESSION_BUS_ADDRESS
case $compositor in
  sway) export XDG_CURRENT_DESKTOP=sway ;;
  labwc) export XDG_CURRENT_DESKTOP=labwc:wlroots ;;
esac

# --- The session bus ---------------------------------------------------------------------

# A bus of our own with no service folders: nothing starts on demand; what the session
# offers is what runs here.
start_bus() {
  bus_config session "$runtime/bus" >"$workdir/bus.conf"
  chmod 0644 "$workdir/bus.conf"
  "${as_tester[@]}" dbus-daemon --config-file="$workdir/bus.conf" --nofork --print-address=3 \
    3>"$workdir/bus-address" >"$logs/dbus.log" 2>&1 &
  pids+=($!)
  wait_for 10 "the session bus" test -s "$workdir/bus-address" || give_up dbus.log
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$workdir/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

# --- The compositor ----------------------------------------------------------------------

# What the compositor and what it starts see: the system's programs, the headless backend
# with one output and no input devices, pixman (there is no GPU). XWayland's GLX would load
# Mesa's software renderer, a second of start-up for nothing: the program draws with core X
# requests.
spawn_compositor() {
  setpriv --reuid="$SESSION_USER" --regid="$SESSION_USER" --init-groups -- \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" XDG_CURRENT_DESKTOP="$XDG_CURRENT_DESKTOP" \
    XDG_SESSION_TYPE=wayland WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_HEADLESS_OUTPUTS=1 LIBGL_DRIVERS_PATH="$workdir/no-gl-drivers" "$@" >"$logs/compositor.log" 2>&1 &
  pids+=($!)
}

# Each compositor runs a command once it serves clients: this one writes the sockets' names
# (WAYLAND_DISPLAY, DISPLAY, and SWAYSOCK on sway) to a file the session waits for.
write_announce() {
  cat >"$state/announce.sh" <<EOF
printf '%s\n' "\$WAYLAND_DISPLAY" "\$DISPLAY" "\${SWAYSOCK:-}" >$state/sockets.tmp &&
  mv $state/sockets.tmp $state/sockets
EOF
  chmod 0644 "$state/announce.sh"
}

# sway: the output's size in its config, XWayland started at once (not on the first client,
# which would race the first check), no bar.
start_sway() {
  cat >"$state/sway.config" <<EOF
output HEADLESS-1 resolution $screen_size position 0 0
xwayland force
exec sh $state/announce.sh
EOF
  chmod 0644 "$state/sway.config"
  spawn_compositor sway --config "$state/sway.config"
}

# labwc: its config folder holds rc.xml and autostart, which it runs with sh once it serves
# clients. With xwaylandPersistence XWayland stays once started instead of ending with the
# last X client, so a case's X tools all reach the same one. labwc has no setting for a
# headless output's size: wlr-randr sets it below.
start_labwc() {
  mkdir -p "$state/labwc"
  cat >"$state/labwc/rc.xml" <<EOF
<?xml version="1.0"?>
<labwc_config>
  <core><xwaylandPersistence>yes</xwaylandPersistence></core>
</labwc_config>
EOF
  cp "$state/announce.sh" "$state/labwc/autostart"
  chmod -R a+rX "$state/labwc"
  spawn_compositor labwc --config-dir "$state/labwc"
}

# output_is WxH: the output's size in pixels, from the header of grim's picture. (Root
# reaches the compositor's socket; XWayland admits only tester.)
output_is() { [ "$(grim -o HEADLESS-1 -t ppm - | head -c 32 | sed -n 2p | tr ' ' x)" = "$1" ]; }

# output_pixel_is X Y RRGGBB: what the compositor shows at (X, Y), read as a client would.
output_pixel_is() {
  [ "$(grim -g "$1,$2 1x1" -t ppm - | tail -c 3 | od -An -tx1 | tr -d ' \n' | tr a-f A-F)" = "$3" ]
}

# output_corners_are RRGGBB: the output shows RRGGBB at its corners, the middles of its edges
# and its middle.
output_corners_are() {
  local width=${screen_size%x*} height=${screen_size#*x} x y
  for x in 0 $((width / 2)) $((width - 1)); do
    for y in 0 $((height / 2)) $((height - 1)); do
      output_pixel_is "$x" "$y" "$1" || return 1
    done
  done
}

start_compositor() {
  write_announce
  "start_$compositor"
  wait_for 20 "$compositor" test -s "$state/sockets" || give_up compositor.log
  local socket display swaysock
  { read -r socket && read -r display && read -r swaysock; } <"$state/sockets" || true
  [ -n "$display" ] || { echo "wlroots-session: $compositor gave no XWayland display" >&2; give_up compositor.log; }
  export WAYLAND_DISPLAY=$runtime/$socket DISPLAY=$display
  [ -z "$swaysock" ] || export SWAYSOCK=$swaysock
  if [ "$compositor" = labwc ]; then
    "${as_tester[@]}" wlr-randr --output HEADLESS-1 --custom-mode "$screen_size" >"$logs/wlr-randr.log" 2>&1 ||
      give_up wlr-randr.log
  fi
  wait_for 10 "the output of $screen_size" output_is "$screen_size" || give_up compositor.log
  wait_for 10 "XWayland" "${as_tester[@]}" xwininfo -root || give_up compositor.log
  # The output's colour from a native client, as users' sessions paint it. swaybg 1.2 draws
  # a plain colour as a one-pixel buffer the compositor stretches over the output; labwc
  # 0.8.3 on pixman filters it against transparent black, so the colour shows only in the
  # middle and falls to a quarter at the corners. A tile of that colour is drawn by swaybg
  # itself at the output's size, exact on both.
  python3 - "$state/background.png" "$background" <<'EOF'
import struct, sys, zlib
path, colour = sys.argv[1], bytes.fromhex(sys.argv[2])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + colour * 8 for _ in range(8))
with open(path, "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
EOF
  chmod 0644 "$state/background.png"
  spawn swaybg.log swaybg --output '*' --image "$state/background.png" --mode tile
  wait_for 10 "swaybg's colour" output_corners_are "$background" || give_up swaybg.log
}

# --- The portal --------------------------------------------------------------------------

# xdg-desktop-portal-wlr quits without pipewire, though a screenshot does not use it.
# xdg-desktop-portal 1.20 picks the wlr backend by XDG_CURRENT_DESKTOP (sway-portals.conf,
# labwc-portals.conf). Each waits for the one before.
start_portal() {
  spawn pipewire.log pipewire
  wait_for 10 "pipewire" test -S "$runtime/pipewire-0" || give_up pipewire.log
  spawn portal-wlr.log /usr/libexec/xdg-desktop-portal-wlr
  wait_for 10 "xdg-desktop-portal-wlr" name_has_owner org.freedesktop.impl.portal.desktop.wlr ||
    give_up portal-wlr.log
  spawn portal.log /usr/libexec/xdg-desktop-portal
  wait_for 10 "the Screenshot portal" bus_call org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.portal.Screenshot string:version || give_up portal.log
}

export HUEVISTA_WLROOTS_COMPOSITOR=$compositor HUEVISTA_WAYLAND_BACKGROUND=$background
export HUEVISTA_SESSION_LOGS=$logs HUEVISTA_SESSION_OUT=$out
start_bus
start_compositor
start_portal

# In the background, so that a signal to this script ends the session at once (bash runs a
# trap only once the foreground command is done); the clean-up stops COMMAND first.
"${as_tester[@]}" "$@" <&0 &
pids+=($!)
status=0
wait "$!" || status=$?
exit "$status"
