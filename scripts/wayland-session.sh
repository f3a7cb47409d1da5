#!/usr/bin/env bash
# Runs a command inside a private Wayland session:
#   scripts/wayland-session.sh [--portal real|none] [--background RRGGBB] [--screen WxH]
#                              COMMAND [ARGS...]
# Starts a private session bus, then headless sway (one output, HEADLESS-1, of 1280x800 or
# WxH, painted RRGGBB by swaybg, a native Wayland client) with XWayland, and, with
# --portal real, pipewire, xdg-desktop-portal-wlr and xdg-desktop-portal. With --portal none
# (the default) nothing serves the portal's names and nothing on the bus can be started on
# demand, so a case may put its own stand-in there. Waits until each part answers, runs
# COMMAND and stops everything it started when it ends. Exits with COMMAND's status.
# COMMAND gets:
#   DISPLAY                   XWayland
#   WAYLAND_DISPLAY           the compositor's socket, an absolute path
#   XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=sway
#   DBUS_SESSION_BUS_ADDRESS  the private session bus
#   XDG_RUNTIME_DIR           a runtime folder of its own (the compositor runs as another
#                             user, with its own)
#   SWAYSOCK                  sway's IPC socket, for swaymsg
#   HUEVISTA_SWAY_RUNTIME     sway's runtime folder (its logs are one level up)
#   HUEVISTA_WAYLAND_BACKGROUND  the output's colour, RRGGBB
# sway refuses to run as root, so it runs as nobody (65534); root reaches its sockets anyway.
set -euo pipefail

portal=none
background=283C50
screen_size=1280x800
while [ $# -gt 0 ]; do
  case "$1" in
    --portal)
      [[ "${2:-}" =~ ^(real|none)$ ]] || { echo "wayland-session: --portal needs real or none" >&2; exit 2; }
      portal=$2; shift 2 ;;
    --background)
      [[ "${2:-}" =~ ^[0-9A-Fa-f]{6}$ ]] || { echo "wayland-session: --background needs RRGGBB" >&2; exit 2; }
      background=${2^^}; shift 2 ;;
    --screen)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "wayland-session: --screen needs WxH" >&2; exit 2; }
      screen_size=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "wayland-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || {
  echo "usage: $0 [--portal real|none] [--background RRGGBB] [--screen WxH] COMMAND [ARGS...]" >&2
  exit 2
}
[ "$(id -u)" -eq 0 ] || { echo "wayland-session: needs root, to run sway as another user" >&2; exit 2; }

readonly COMPOSITOR_UID=65534
workdir=$(mktemp -d "${TMPDIR:-/tmp}/wayland-session.XXXXXX")
# The compositor's user must reach its config and runtime folder inside.
chmod 0755 "$workdir"
sway_runtime=$workdir/sway-runtime
runtime=$workdir/runtime
mkdir -m 0700 "$sway_runtime" "$runtime"
chown "$COMPOSITOR_UID:$COMPOSITOR_UID" "$sway_runtime"

pids=()
# A second signal during the clean-up (CTest's, say) must not leave the rest running.
cleanup() {
  trap '' INT TERM
  stop_parts
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# CTest ends a case that overran with SIGKILL, which no trap sees; it kills the rest of the
# process tree, so only the folder would stay. A watcher outside the tree removes it.
( (tail --pid=$$ -f /dev/null; rm -rf "$workdir") </dev/null >/dev/null 2>&1 & )

logs=$workdir
session_name=wayland-session
bus_caller=()
source "$(dirname "$0")/session-parts.sh"

# --- The session bus ---------------------------------------------------------------------

# A bus of our own with no service folders: nothing starts on demand, so with --portal none
# a call to the portal's name fails instead of starting the installed portal.
start_bus() {
  bus_config session "$workdir/bus" >"$workdir/bus.conf"
  dbus-daemon --config-file="$workdir/bus.conf" --nofork --print-address=3 \
    3>"$workdir/bus-address" >"$workdir/dbus.log" 2>&1 &
  pids+=($!)
  wait_for 10 "the session bus" test -s "$workdir/bus-address" || give_up dbus.log
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$workdir/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

# --- The compositor ----------------------------------------------------------------------

# sway's config: one output of a fixed size, swaybg's solid colour, XWayland started at once
# (not on the first client, which would race the first check), no bar. The exec line runs
# once sway serves clients: it lets root use XWayland (which otherwise admits only the
# compositor's user) and then writes the sockets' names.
write_sway_config() {
  cat >"$workdir/sway.config" <<EOF
output HEADLESS-1 resolution $screen_size position 0 0
output * bg #$background solid_color
xwayland force
exec sh -c 'xhost +si:localuser:root && printf "%s\n" "\$WAYLAND_DISPLAY" "\$DISPLAY" "\$SWAYSOCK" >$sway_runtime/sockets.tmp && mv $sway_runtime/sockets.tmp $sway_runtime/sockets'
EOF
  chmod 0644 "$workdir/sway.config"
}

# sway and what it starts see only the system's programs. XWayland's GLX would load Mesa's
# software renderer, a second of start-up for nothing: the program draws with core X requests.
start_sway() {
  write_sway_config
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
    LIBGL_DRIVERS_PATH="$workdir/no-gl-drivers" \
    setpriv --reuid="$COMPOSITOR_UID" --regid="$COMPOSITOR_UID" --clear-groups \
    sway --config "$workdir/sway.config" >"$workdir/sway.log" 2>&1 &
  pids+=($!)
  wait_for 20 "sway" test -s "$sway_runtime/sockets" || give_up sway.log
  local socket display swaysock
  { read -r socket && read -r display && read -r swaysock; } <"$sway_runtime/sockets"
  export WAYLAND_DISPLAY=$sway_runtime/$socket DISPLAY=$display SWAYSOCK=$swaysock
  wait_for 10 "XWayland" xwininfo -root || give_up sway.log
  wait_for 10 "swaybg's colour" output_pixel_is 0 0 "$background" || give_up sway.log
}

# output_pixel_is X Y RRGGBB: what the compositor shows at (X, Y), read as a client would.
output_pixel_is() {
  [ "$(grim -g "$1,$2 1x1" -t ppm - | tail -c 3 | od -An -tx1 | tr -d ' \n' | tr a-f A-F)" = "$3" ]
}

# --- The portal --------------------------------------------------------------------------

# xdg-desktop-portal-wlr quits without pipewire, though a screenshot does not use it.
# xdg-desktop-portal 1.16 picks wlr for Screenshot by XDG_CURRENT_DESKTOP=sway and offers
# Screenshot only while some installed backend (xdg-desktop-portal-gtk's) lists Access;
# that backend need not run, as host programs are not asked. Each waits for the one before.
start_portal() {
  pipewire >"$workdir/pipewire.log" 2>&1 &
  pids+=($!)
  wait_for 10 "pipewire" test -S "$XDG_RUNTIME_DIR/pipewire-0" || give_up pipewire.log
  /usr/libexec/xdg-desktop-portal-wlr >"$workdir/portal-wlr.log" 2>&1 &
  pids+=($!)
  wait_for 10 "xdg-desktop-portal-wlr" name_has_owner org.freedesktop.impl.portal.desktop.wlr ||
    give_up portal-wlr.log
  /usr/libexec/xdg-desktop-portal >"$workdir/portal.log" 2>&1 &
  pids+=($!)
  wait_for 10 "the Screenshot portal" bus_call org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.portal.Screenshot string:version || give_up portal.log
}

export XDG_RUNTIME_DIR=$runtime XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
export HUEVISTA_SWAY_RUNTIME=$sway_runtime HUEVISTA_WAYLAND_BACKGROUND=$background
unset WAYLAND_SOCKET
start_bus
start_sway
[ "$portal" = none ] || start_portal

status=0
"$@" || status=$?
exit "$status"
