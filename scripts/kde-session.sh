#!/usr/bin/env bash
# Runs a command inside a private, headless KDE Plasma 6 session (Wayland):
#   scripts/kde-session.sh [--screen WxH] [--trust PROGRAM]... [--screenshot2 PROGRAM|none]
#                          COMMAND [ARGS...]
# As root, in a network namespace of its own (X displays listen on abstract sockets, which
# belong to the network namespace: a session beside another, or beside the host's Xvfb,
# must not meet them). Everything else runs as the user tester (uid 1000), with a fresh
# HOME and XDG_RUNTIME_DIR: a private session bus, then KWin on its virtual backend (one
# output of 1280x800 or WxH) with Xwayland, which also hosts the shortcuts
# daemon (org.kde.kglobalaccel); kded6, whose statusnotifierwatcher module is the tray's
# org.kde.StatusNotifierWatcher, and xdg-desktop-portal with xdg-desktop-portal-kde, both
# started by the bus on demand as systemd starts them in Plasma. Each part is waited for
# until it answers; then COMMAND runs as tester, and everything started here stops when it
# ends. Exits with COMMAND's status. Made for the Debian 13 root
# (scripts/debian-root.sh run scripts/kde-session.sh ...), where all of it is installed.
#
# --trust PROGRAM   lets PROGRAM (an absolute path) use KWin's fake input
#                   (org_kde_kwin_fake_input): KWin admits a client to it only when a
#                   desktop file whose Exec is that program lists the interface in
#                   X-KDE-Wayland-Interfaces, found through the KDE service cache
#                   (kbuildsycoca6), which is built before KWin starts.
# --screenshot2 PROGRAM|none
#                   what serves org.kde.KWin.ScreenShot2, which the KDE portal takes its
#                   screenshots from, when KWin does not. KWin 6.3 serves it from its
#                   screenshot effect, which it supports only when compositing with
#                   OpenGL, and its virtual backend offers OpenGL only on a DRM device,
#                   found with drmGetDevices2: Mesa's llvmpipe is reached through GBM on
#                   such a device, never without one. Where the kernel has no DRM at all,
#                   as in containers, KWin composites with QPainter whatever it is asked
#                   (KWIN_COMPOSE=O2 with LIBGL_ALWAYS_SOFTWARE=1 logs "Configured
#                   compositor not supported by Platform. Falling back to defaults") and
#                   the name stays free: PROGRAM (by default
#                   tests/desktops/kde/screenshot2_standin.py, a STAND-IN of ours) then
#                   serves it from the X screen. COMMAND sees which in
#                   HUEVISTA_KDE_SCREENSHOT2 (kwin or stand-in); with none, the portal's
#                   screenshots fail.
#
# COMMAND gets the caller's environment with:
#   WAYLAND_DISPLAY, DISPLAY, XAUTHORITY   KWin and its Xwayland
#   DBUS_SESSION_BUS_ADDRESS               the private session bus
#   XDG_RUNTIME_DIR, HOME, USER            tester's, fresh
#   XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=KDE, KDE_FULL_SESSION=true,
#   KDE_SESSION_VERSION=6                  as Plasma's session sets them
#   HUEVISTA_KDE_SCREENSHOT2               kwin or stand-in (see --screenshot2)
#   HUEVISTA_KDE_SCREENSHOT2_LOG           with the stand-in, where it notes each capture
#   HUEVISTA_KDE_LOG                       KWin's output: a KWin script's print() lands
#                                          there as "js:" lines
set -euo pipefail

source_tree=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: $0 [--screen WxH] [--trust PROGRAM]... [--screenshot2 PROGRAM|none] COMMAND [ARGS...]"
screen_size=1280x800
trusted=()
screenshot2=$source_tree/tests/desktops/kde/screenshot2_standin.py
original_args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --screen)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "kde-session: --screen needs WxH" >&2; exit 2; }
      screen_size=$2; shift 2 ;;
    --trust)
      [[ "${2:-}" == /* ]] || { echo "kde-session: --trust needs an absolute path" >&2; exit 2; }
      trusted+=("$2"); shift 2 ;;
    --screenshot2)
      [ -n "${2:-}" ] || { echo "kde-session: --screenshot2 needs a program or none" >&2; exit 2; }
      screenshot2=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "kde-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "kde-session: needs root, to run the session as tester" >&2; exit 2; }
command -v kwin_wayland >/dev/null || { echo "kde-session: kwin_wayland is not installed" >&2; exit 2; }

readonly USER_NAME=tester
user_id=$(id -u "$USER_NAME") || { echo "kde-session: no user $USER_NAME" >&2; exit 2; }
group_id=$(id -g "$USER_NAME")

# The session runs in namespaces of its own: network (see above), and process and mount,
# so that whatever it started, the services the bus started on demand and the document
# portal's FUSE mount in the runtime folder too, ends with it, while other sessions run
# beside it as the same user. /proc is the namespace's own, so that KWin, which reads a
# client's program from /proc/PID/exe to trust it with fake input, finds the right one.
# Out here stays only the session's folder, removed when it ends, or after a SIGKILL
# (CTest's time-out) by a watcher outside the process tree.
if [ -z "${HUEVISTA_KDE_WORKDIR:-}" ]; then
  workdir=$(mktemp -d "${TMPDIR:-/tmp}/kde-session.XXXXXX")
  chmod 0755 "$workdir"
  trap 'rm -rf "$workdir"' EXIT
  ( (tail --pid=$$ -f /dev/null; rm -rf "$workdir") </dev/null >/dev/null 2>&1 & )
  # The namespace's mounts (its /proc, the document portal's) must not reach the one
  # outside. In a chroot whose / is no mount point of its own (scripts/debian-root.sh's),
  # / cannot be made private, and need not be: that root's namespace is private already.
  propagation=private
  mountpoint -q / || propagation=unchanged
  # unshare ends with this script, killed or not, and the namespace with it (--kill-child).
  # It runs in the background (its input still ours), so that a signal here reaches the
  # session's first process, which stops the session in order.
  setpriv --pdeathsig KILL -- \
    unshare --net --pid --mount --propagation "$propagation" --fork --kill-child --mount-proc -- \
    env HUEVISTA_KDE_WORKDIR="$workdir" "$0" "${original_args[@]}" 0<&0 &
  session=$!
  stop_session() {
    # shellcheck disable=SC2046  # the children's ids, one a word
    kill -TERM $(cat "/proc/$session/task/$session/children" 2>/dev/null) 2>/dev/null || true
  }
  trap stop_session INT TERM
  status=0
  wait "$session" || status=$?
  # A signal ends the wait before the session has ended.
  while kill -0 "$session" 2>/dev/null; do
    status=0
    wait "$session" || status=$?
  done
  exit "$status"
fi
workdir=$HUEVISTA_KDE_WORKDIR
unset HUEVISTA_KDE_WORKDIR
screen_width=${screen_size%x*} screen_height=${screen_size#*x}
home=$workdir/home
runtime=$workdir/runtime
logs=$workdir/logs
install -d -m 0700 -o "$user_id" -g "$group_id" "$home" "$runtime"
install -d -m 0755 -o "$user_id" -g "$group_id" "$logs"
# Xwayland's sockets; the root's /tmp is fresh and may not have the folder yet.
install -d -m 1777 /tmp/.X11-unix

pids=()
# A second signal during the clean-up (CTest's, say) must not leave the rest running. The
# services the bus started end with the namespace, when this script, its first process,
# ends.
cleanup() {
  trap '' INT TERM
  stop_parts
}
trap cleanup EXIT
trap 'exit 130' INT TERM

session_name=kde-session
bus_caller=(as_user)
source "$(dirname "$0")/session-parts.sh"

# The session's environment: what tester's programs see, COMMAND included.
export HOME=$home USER=$USER_NAME LOGNAME=$USER_NAME XDG_RUNTIME_DIR=$runtime
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE
export KDE_FULL_SESSION=true KDE_SESSION_VERSION=6
# The service cache lists applications through the menu, Plasma's (plasma-applications.menu):
# without it, it holds none, and KWin finds no desktop file to trust a program by.
export XDG_MENU_PREFIX=plasma- XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/local/share:/usr/share
export XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
export HUEVISTA_KDE_LOG=$logs/kwin.log
unset WAYLAND_SOCKET DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
# KWin's socket, named before anything starts: the bus hands this environment to the
# services it starts on demand, and KWin's Qt asks for the portal's settings (which
# starts the portal and its KDE backend) before KWin's own programs run.
readonly KWIN_SOCKET=wayland-kde
export WAYLAND_DISPLAY=$KWIN_SOCKET

# as_user COMMAND...: COMMAND as tester, with this environment.
as_user() {
  setpriv --reuid="$user_id" --regid="$group_id" --init-groups -- "$@"
}

# as_user_in_background LOG COMMAND...: the same, remembered for the clean-up (setpriv
# becomes COMMAND, so the process remembered is COMMAND itself).
as_user_in_background() {
  local log=$1
  shift
  setpriv --reuid="$user_id" --regid="$group_id" --init-groups -- "$@" \
    >"$logs/$log" 2>&1 </dev/null &
  pids+=($!)
}

# --- The session bus ---------------------------------------------------------------------

# The system's session configuration, so that services start on demand as in a desktop
# session, on a socket of our own. Plasma's session has systemd start them; here the bus
# does, from their service files, and their output goes to the bus's log: the portal and
# its KDE backend, kded6, the permission store and the document portal, which mounts its
# FUSE folder in the runtime folder (see the namespaces above).
start_bus() {
  as_user_in_background dbus.log dbus-daemon --session --nofork --nosyslog \
    --address="unix:path=$runtime/bus" --print-address=3 3>"$runtime/bus-address"
  wait_for 10 "the session bus" test -s "$runtime/bus-address" || give_up dbus.log
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
}

# --- KWin ------------------------------------------------------------------------------

# What tester's configuration needs before KWin starts: no screen lock after five idle
# minutes, the fake input's desktop files, and the service cache that KWin finds them in.
prepare_home() {
  # The KDE portal saves its screenshots in the Pictures folder, which must be there.
  as_user mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$XDG_CACHE_HOME" \
    "$home/Pictures"
  as_user tee "$XDG_CONFIG_HOME/kscreenlockerrc" >/dev/null <<EOF
[Daemon]
Autolock=false
LockOnResume=false
EOF
  local program i=0
  for program in "${trusted[@]}"; do
    as_user tee "$XDG_DATA_HOME/applications/huevista-trusted-$i.desktop" >/dev/null <<EOF
[Desktop Entry]
Type=Application
Name=$(basename "$program") (test input)
Exec=$program
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
EOF
    i=$((i + 1))
  done
  as_user kbuildsycoca6 --noincremental >"$logs/kbuildsycoca.log" 2>&1 || give_up kbuildsycoca.log
}

# KWin starts the programs it is given once Wayland and Xwayland serve, with DISPLAY and
# XAUTHORITY set: ours writes them down, and puts them in the bus's activation environment
# for the services started on demand.
write_started_script() {
  cat >"$workdir/kwin-started.sh" <<EOF
#!/bin/sh
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY XDG_CURRENT_DESKTOP \
  XDG_SESSION_TYPE XDG_SESSION_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION
printf '%s\n' "\$WAYLAND_DISPLAY" "\$DISPLAY" "\$XAUTHORITY" >"$runtime/kwin-sockets.tmp"
mv "$runtime/kwin-sockets.tmp" "$runtime/kwin-sockets"
EOF
  chmod 0755 "$workdir/kwin-started.sh"
}

# The virtual backend draws into memory. Without a lock screen (nothing would unlock it).
# KWin itself must not see WAYLAND_DISPLAY, or it would look for a compositor to nest in.
start_kwin() {
  write_started_script
  as_user_in_background kwin.log env -u WAYLAND_DISPLAY kwin_wayland --virtual --xwayland \
    --no-lockscreen --width "$screen_width" --height "$screen_height" --socket "$KWIN_SOCKET" \
    "$workdir/kwin-started.sh"
  wait_for 30 "KWin and Xwayland" test -s "$runtime/kwin-sockets" || give_up kwin.log
  local socket display xauthority
  { read -r socket && read -r display && read -r xauthority; } <"$runtime/kwin-sockets"
  export WAYLAND_DISPLAY=$runtime/$socket DISPLAY=$display
  # KWin 6.3's Xwayland admits the local user without a cookie, and names no file.
  [ -z "$xauthority" ] || export XAUTHORITY=$xauthority
  wait_for 10 "Xwayland" as_user xwininfo -root || give_up kwin.log
  wait_for 10 "KWin on the bus" name_has_owner org.kde.KWin || give_up kwin.log
  # kwin_wayland runs the shortcuts daemon in its own process.
  wait_for 10 "the shortcuts daemon" name_has_owner org.kde.kglobalaccel || give_up kwin.log
}

# --- Services ------------------------------------------------------------------------------

# KWin's screenshot effect, where KWin can load it, serves the name itself; the effect is
# "supported" only with OpenGL compositing (KWin's /Compositor says which: here "qpainter").
start_screenshot2() {
  if bus_call org.kde.KWin /Effects org.kde.kwin.Effects.isEffectSupported string:screenshot |
    grep -q 'boolean true'; then
    wait_for 10 "KWin's ScreenShot2" name_has_owner org.kde.KWin.ScreenShot2 || give_up kwin.log
    export HUEVISTA_KDE_SCREENSHOT2=kwin
    return
  fi
  export HUEVISTA_KDE_SCREENSHOT2=stand-in
  if [ "$screenshot2" = none ]; then
    echo "kde-session: KWin does not serve org.kde.KWin.ScreenShot2 and no stand-in was given" >&2
    return
  fi
  export HUEVISTA_KDE_SCREENSHOT2_LOG=$logs/screenshot2-captures.log
  as_user_in_background screenshot2.log "$screenshot2" --log "$HUEVISTA_KDE_SCREENSHOT2_LOG"
  wait_for 10 "the ScreenShot2 stand-in" name_has_owner org.kde.KWin.ScreenShot2 ||
    give_up screenshot2.log
}

# kded6, started by the bus at the first call, loads its modules: the tray's watcher is
# plasma-workspace's statusnotifierwatcher.
start_kded() {
  wait_for 20 "kded6" bus_call org.kde.kded6 /kded org.kde.kded6.loadedModules || give_up dbus.log
  wait_for 20 "the tray's watcher" name_has_owner org.kde.StatusNotifierWatcher ||
    give_up dbus.log
}

# The portal, started by the bus, picks its KDE backend by XDG_CURRENT_DESKTOP (kde-portals.conf)
# and has the bus start that too.
start_portal() {
  wait_for 20 "the Screenshot portal" bus_call org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.portal.Screenshot string:version || give_up dbus.log
  wait_for 20 "xdg-desktop-portal-kde" name_has_owner org.freedesktop.impl.portal.desktop.kde ||
    give_up dbus.log
}

start_bus
prepare_home
start_kwin
start_screenshot2
start_kded
start_portal

# In the background and waited for, so that a signal stops the session at once (a shell
# runs its traps only once a command in the foreground has ended); cleanup() ends COMMAND.
as_user "$@" 0<&0 &
pids+=($!)
status=0
wait "$!" || status=$?
exit "$status"
