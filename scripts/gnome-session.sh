#!/usr/bin/env bash
# Runs a command inside a private headless GNOME session (GNOME Shell 48 on Wayland):
#   scripts/gnome-session.sh [--screen WxH] [--background RRGGBB] [--appindicator]
#                            [--keep DIR] COMMAND [ARGS...]
# Run as root inside the Debian 13 root (scripts/debian-root.sh run scripts/gnome-session.sh
# ...). Starts, as the user tester (uid 1000) with a fresh home and runtime folder, a private
# system bus and session bus, then gnome-shell --headless with one virtual monitor of
# 1280x800 or WxH, its background one solid colour (RRGGBB, 3A7BD5 unless told) and
# Xwayland, then the permission store, xdg-desktop-portal and its gnome and gtk backends.
# Screenshots are granted in the permission store beforehand, so the Screenshot portal
# answers without a dialog. With --appindicator the AppIndicator extension runs too (the
# shell's StatusNotifierItem host). Waits until each part answers, runs COMMAND as tester
# and stops everything when it ends, fails or this script is signalled. Exits with
# COMMAND's status; with --keep, what COMMAND left in HUEVISTA_GNOME_OUT is copied to DIR.
# COMMAND gets the environment this script was given, and:
#   WAYLAND_DISPLAY, DISPLAY, XAUTHORITY   mutter's Wayland socket, Xwayland and its cookie
#   DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS   the private buses
#   XDG_RUNTIME_DIR, HOME                  tester's, fresh for this session
#   XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=GNOME
#   HUEVISTA_GNOME_BACKGROUND              the background's colour, RRGGBB
#   HUEVISTA_GNOME_SCREEN                  the monitor's size, WxH
#   HUEVISTA_GNOME_LOGS                    the folder of the session's logs
#   HUEVISTA_GNOME_OUT                     a folder COMMAND may write pictures to
# Input goes through mutter, from a test-only shell extension of ours
# (tests/desktops/gnome/huevista-test-input@tests.huevista), whose methods are on the
# session bus as tests.huevista.TestInput: Xwayland's XTEST does not reliably reach
# clients in GNOME.
#
# The session gets network, process and mount namespaces of its own. X displays listen on
# abstract sockets, which belong to the network namespace: Xwayland's :0 here would
# otherwise meet another session's (or a host Xvfb's). With /tmp and /run private too, two
# sessions in one root never share a lock file or a socket, and when this script ends, so
# does every process the session started, the ones D-Bus started on demand included.
# Nothing in the session needs the network, not even loopback.
set -euo pipefail

usage="usage: $0 [--screen WxH] [--background RRGGBB] [--appindicator] [--keep DIR] COMMAND [ARGS...]"
screen_size=1280x800
background=3A7BD5
appindicator=0
keep=""
arguments=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --screen)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "gnome-session: --screen needs WxH" >&2; exit 2; }
      screen_size=$2; shift 2 ;;
    --background)
      [[ "${2:-}" =~ ^[0-9A-Fa-f]{6}$ ]] || { echo "gnome-session: --background needs RRGGBB" >&2; exit 2; }
      background=${2^^}; shift 2 ;;
    --appindicator) appindicator=1; shift ;;
    --keep)
      [ -n "${2:-}" ] || { echo "gnome-session: --keep needs a folder" >&2; exit 2; }
      keep=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "gnome-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "gnome-session: run as root (inside scripts/debian-root.sh run)" >&2; exit 2; }
command -v gnome-shell >/dev/null || { echo "gnome-session: gnome-shell is not installed" >&2; exit 2; }

# Into the namespaces first: this script again, as their first process. unshare blocks TERM
# and INT while it waits for that process, and passes neither on, so they are handed on
# from here and the clean-up below runs when the caller stops us. A KILL (CTest's, after a
# time-out, which goes to the whole process tree) reaches unshare, whose --kill-child then
# ends the namespace and everything in it at once.
if [ -z "${HUEVISTA_GNOME_NAMESPACES:-}" ]; then
  [ -z "$keep" ] || mkdir -p "$keep"
  HUEVISTA_GNOME_NAMESPACES=1 unshare --net --pid --mount --propagation unchanged \
    --fork --kill-child --mount-proc -- bash "$0" "${arguments[@]}" &
  namespaces=$!
  trap 'kill -TERM $(pgrep -P "$namespaces") 2>/dev/null || true' INT TERM
  # A handed-on signal interrupts the wait; the session then takes a moment to stop.
  while :; do
    status=0
    wait "$namespaces" || status=$?
    kill -0 "$namespaces" 2>/dev/null || exit "$status"
  done
fi
unset HUEVISTA_GNOME_NAMESPACES

readonly TESTER=tester TESTER_UID=1000
here=$(cd "$(dirname "$0")" && pwd)
extension_uuid=huevista-test-input@tests.huevista
extension_source=$here/../tests/desktops/gnome/$extension_uuid
readonly INPUT_NAME=tests.huevista.TestInput INPUT_PATH=/tests/huevista/TestInput

mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -t tmpfs -o mode=0755 tmpfs /run
# Xwayland's sockets: mutter wants the folder root's and sticky.
mkdir -m 1777 /tmp/.X11-unix
workdir=/tmp/gnome-session
logs=$workdir/logs
runtime=/run/user/$TESTER_UID
home=$workdir/home
out=$workdir/out
system_bus=$workdir/system-bus
mkdir -p "$workdir" "$logs" "$home" "$out" "$runtime" "$system_bus"
chmod 0700 "$runtime"
chown "$TESTER_UID:$TESTER_UID" "$logs" "$home" "$out" "$runtime" "$system_bus"

pids=()
status=0
# A process of ours that has not ended (a zombie waiting for us counts as ended).
running() { [ -e "/proc/$1" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
# Stops the parts newest first, each with TERM, and what is left after 5 s with KILL.
# (The rest, the services the bus started, end with the namespace.)
cleanup() {
  local i deadline=$((${EPOCHREALTIME/./} + 5000000))
  trap '' INT TERM
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for i in "${pids[@]}"; do
    while running "$i" && ((${EPOCHREALTIME/./} < deadline)); do sleep 0.05; done
    # (A part may end between the look and the KILL: that is no failure of the session.)
    if running "$i"; then kill -KILL "$i" 2>/dev/null || true; fi
    wait "$i" 2>/dev/null || true
  done
  if [ -n "$keep" ]; then cp -r "$out/." "$keep/" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

session_name=gnome-session
bus_caller=(as_tester)
source "$(dirname "$0")/session-parts.sh"

# The environment every part of the session shares; nothing of root's own.
session_env=(
  HOME="$home" USER="$TESTER" LOGNAME="$TESTER" SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin
  LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
  XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome XDG_DATA_DIRS=/usr/local/share:/usr/share
  XDG_CONFIG_DIRS=/etc/xdg DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus"
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$system_bus/socket"
)

# as_tester COMMAND...: COMMAND as tester, with the session's environment only.
as_tester() {
  setpriv --reuid=$TESTER_UID --regid=$TESTER_UID --init-groups env -i "${session_env[@]}" "$@"
}

# start LOG COMMAND...: a part of the session in the background, as tester, remembered for
# the clean-up. setpriv and env exec what follows, so the pid is the part's own.
start() {
  local log=$1
  shift
  setpriv --reuid=$TESTER_UID --regid=$TESTER_UID --init-groups env -i "${session_env[@]}" \
    "$@" >"$logs/$log" 2>&1 &
  pids+=($!)
}

# --- The buses ---------------------------------------------------------------------------

# gnome-shell asks the system bus for logind, accounts, power and the network; a bus of
# ours with none of them, run as tester, keeps the root's own services (udisks, as root)
# from starting. It answers "no such name" and the shell goes on without them.
start_system_bus() {
  bus_config system "$system_bus/socket" >"$system_bus/bus.conf"
  start system-bus.log dbus-daemon --config-file="$system_bus/bus.conf" --nofork --nopidfile
  wait_for 10 "the system bus" test -S "$system_bus/socket" || give_up system-bus.log
}

# The session bus starts the desktop's services on demand (dconf, the permission store, the
# portal's backends, ...), with the environment given here and, once the shell is up, its
# displays (update_activation_environment).
start_session_bus() {
  start session-bus.log dbus-daemon --session --address="unix:path=$runtime/bus" --nofork --nopidfile
  wait_for 10 "the session bus" test -S "$runtime/bus" || give_up session-bus.log
}

# --- Settings, before the shell reads them -----------------------------------------------

# The background one solid colour, nothing that animates, dims or locks during a case, no
# welcome tour; our extension on (and the AppIndicator one if asked for). gsettings writes
# through dconf's service, started on demand.
write_settings() {
  local extensions="'$extension_uuid'"
  [ "$appindicator" -eq 0 ] || extensions+=", 'ubuntu-appindicators@ubuntu.com'"
  local settings=(
    "org.gnome.shell enabled-extensions [$extensions]"
    "org.gnome.shell disable-user-extensions false"
    "org.gnome.shell welcome-dialog-last-shown-version '999'"
    "org.gnome.desktop.background picture-uri ''"
    "org.gnome.desktop.background picture-uri-dark ''"
    "org.gnome.desktop.background picture-options 'none'"
    "org.gnome.desktop.background color-shading-type 'solid'"
    "org.gnome.desktop.background primary-color '#$background'"
    "org.gnome.desktop.interface enable-animations false"
    "org.gnome.desktop.session idle-delay uint32 0"
    "org.gnome.desktop.screensaver lock-enabled false"
    "org.gnome.desktop.notifications show-banners false"
  )
  local setting schema key value
  for setting in "${settings[@]}"; do
    read -r schema key value <<<"$setting"
    as_tester timeout 20 gsettings set "$schema" "$key" "$value" >>"$logs/settings.log" 2>&1 ||
      give_up settings.log
  done
  # User extensions live in the home, which is new each time.
  mkdir -p "$home/.local/share/gnome-shell/extensions"
  cp -r "$extension_source" "$home/.local/share/gnome-shell/extensions/"
  chown -R "$TESTER_UID:$TESTER_UID" "$home/.local"
}

# --- The shell ---------------------------------------------------------------------------

# What our extension says of the stage: the pixels of a rectangle, one RRGGBB a line.
stage_pixels() {
  bus_call "$INPUT_NAME" "$INPUT_PATH" "$INPUT_NAME.Pixels" "int32:$1" "int32:$2" \
    "int32:${3:-1}" "int32:${4:-1}" | awk -F'"' 'NF == 3 { print $2 }'
}
stage_pixel_is() { [ "$(stage_pixels "$1" "$2")" = "$3" ]; }

startup_over() {
  bus_call "$INPUT_NAME" "$INPUT_PATH" "$INPUT_NAME.State" |
    awk '/"overview"|"starting-up"/ { getline; if ($NF != "false") bad = 1; n++ }
         END { exit !(n == 2 && !bad) }'
}

# mutter starts Xwayland itself, its child, on the first free display number, and hands it
# its cookie; both are on Xwayland's command line.
xwayland_arguments() {
  local pid
  pid=$(pgrep -P "$shell_pid" -x Xwayland | head -n1) && [ -n "$pid" ] &&
    tr '\0' '\n' <"/proc/$pid/cmdline"
}
find_xwayland() {
  local arguments
  arguments=$(xwayland_arguments) || return 1
  DISPLAY=$(grep -m1 -x ':[0-9]*' <<<"$arguments") || return 1
  XAUTHORITY=$(grep -m1 -A1 -x -- '-auth' <<<"$arguments" | tail -n1) || return 1
  [ -n "$XAUTHORITY" ] && [ -f "$XAUTHORITY" ]
}

# GL is Mesa's software renderer: this machine has no render node.
start_shell() {
  : >"$logs/gnome-shell.log"
  start gnome-shell.log env LIBGL_ALWAYS_SOFTWARE=1 \
    gnome-shell --headless --wayland --virtual-monitor "$screen_size"
  shell_pid=${pids[-1]}
  # The name is owned once the extensions are enabled: the shell's start-up is done.
  wait_for 60 "gnome-shell and our input extension" name_has_owner "$INPUT_NAME" ||
    give_up gnome-shell.log
  kill -0 "$shell_pid" 2>/dev/null || give_up gnome-shell.log
  wait_for 30 "the shell's start-up" startup_over || {
    bus_call "$INPUT_NAME" "$INPUT_PATH" "$INPUT_NAME.State" | grep -A1 'string "' | grep -o '"[^"]*"\|true\|false' |
      paste -sd' ' | sed 's/^/gnome-session: the shell says /' >&2 || true
    give_up gnome-shell.log
  }
  WAYLAND_DISPLAY=wayland-0
  wait_for 10 "mutter's Wayland socket" test -S "$runtime/$WAYLAND_DISPLAY" || give_up gnome-shell.log
  # Xwayland starts at once with the shell, or on the first X client: xwininfo is one.
  wait_for 30 "Xwayland" find_xwayland || give_up gnome-shell.log
  session_env+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY")
  wait_for 30 "Xwayland's root window" as_tester timeout 5 xwininfo -root || give_up gnome-shell.log
  local middle_x=$((${screen_size%x*} / 2)) middle_y=$((${screen_size#*x} / 2))
  wait_for 10 "the background's colour" stage_pixel_is "$middle_x" "$middle_y" "$background" || {
    echo "gnome-session: the stage shows $(stage_pixels "$middle_x" "$middle_y" || true)" \
      "at ($middle_x, $middle_y)" >&2
    give_up gnome-shell.log
  }
}

# What gnome-session hands every service the bus starts: the displays, the desktop.
update_activation_environment() {
  as_tester dbus-update-activation-environment WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" XDG_CURRENT_DESKTOP=GNOME \
    XDG_SESSION_TYPE=wayland >>"$logs/settings.log" 2>&1 || give_up settings.log
}

# --- The portal --------------------------------------------------------------------------

# xdg-desktop-portal asks the permission store before a screenshot that shows no dialog:
# table "screenshot", resource "screenshot", the caller's application id. A program not in
# a sandbox that never registered one (ours) has the empty id; "yes" lets it through at
# once, as a user's earlier "Allow" would. Without it the portal asks the shell's access
# dialog, which no one answers here.
grant_screenshots() {
  bus_call org.freedesktop.impl.portal.PermissionStore /org/freedesktop/impl/portal/PermissionStore \
    org.freedesktop.impl.portal.PermissionStore.SetPermission string:screenshot boolean:true \
    string:screenshot string: array:string:yes >>"$logs/settings.log" 2>&1 || give_up settings.log
}

# The backends first, each waited for, then the portal itself. gnome-portals.conf prefers
# gnome, then gtk; the gnome backend's screenshots come from the shell's own Screenshot
# interface, which the shell grants to that backend's name.
start_portal() {
  # Both say what each request did, for a case's failure report.
  start portal-gnome.log env G_MESSAGES_DEBUG=all /usr/libexec/xdg-desktop-portal-gnome
  wait_for 20 "xdg-desktop-portal-gnome" name_has_owner org.freedesktop.impl.portal.desktop.gnome ||
    give_up portal-gnome.log
  start portal-gtk.log /usr/libexec/xdg-desktop-portal-gtk
  wait_for 20 "xdg-desktop-portal-gtk" name_has_owner org.freedesktop.impl.portal.desktop.gtk ||
    give_up portal-gtk.log
  start portal.log /usr/libexec/xdg-desktop-portal --verbose
  wait_for 20 "the Screenshot portal" bus_call org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.portal.Screenshot string:version || give_up portal.log
}

start_system_bus
start_session_bus
write_settings
start_shell
update_activation_environment
grant_screenshots
start_portal

# COMMAND keeps what it was given (CTest's variables), with the session's on top, as tester.
# It runs in the background, so that a signal here is handled at once (the clean-up stops
# COMMAND first), not when COMMAND has ended.
setpriv --reuid=$TESTER_UID --regid=$TESTER_UID --init-groups env "${session_env[@]}" \
  HUEVISTA_GNOME_BACKGROUND="$background" HUEVISTA_GNOME_SCREEN="$screen_size" \
  HUEVISTA_GNOME_LOGS="$logs" HUEVISTA_GNOME_OUT="$out" "$@" &
pids+=($!)
wait "${pids[-1]}" || status=$?
if [ "$status" -ne 0 ]; then
  for log in gnome-shell.log portal.log portal-gnome.log; do
    [ -s "$logs/$log" ] || continue
    echo "--- gnome-session: $log, to the end:" >&2
    tail -n 30 "$logs/$log" >&2 || true
  done
fi
exit "$status"
