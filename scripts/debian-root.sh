#!/usr/bin/env bash
# A Debian root of another release, made with debootstrap, for building and testing the
# program on the systems its users run (Debian 13, "trixie", by default):
#   scripts/debian-root.sh ensure            make the root, or bring a complete one up to
#                                            date with the packages below (quick when it is)
#   scripts/debian-root.sh run COMMAND...    COMMAND inside the root, as root, in /src
#   scripts/debian-root.sh path              print where the root is
# The root is build-roots/SUITE in the source tree (HUEVISTA_ROOT overrides the folder,
# HUEVISTA_SUITE the release). Inside, /src is this source tree; builds made there go
# to folders of their own (build-trixie/, say), beside the host's.
#
# COMMAND runs in namespaces of its own, mount and process: the root's /proc, /dev, /run
# and /tmp exist only for it, and when it ends, every process it left behind (a
# compositor, a bus, a portal) ends with it, and the mounts go too, whatever failed.
# Nothing outside stays mounted, so the root can be removed like any other folder.
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/.." && pwd)
suite=${HUEVISTA_SUITE:-trixie}
root=${HUEVISTA_ROOT:-$source_tree/build-roots/$suite}

# What the root holds beyond debootstrap's minimal base, one group a line.
packages=(
  # Building and the headless suites (what install-deps.sh names for them).
  cmake ninja-build g++ clang clang-format-19 pkgconf git ca-certificates file dpkg-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libfreetype-dev libfontconfig-dev
  libstb-dev libsystemd-dev libwayland-dev wayland-protocols libxkbcommon-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  # Sessions: private buses, the portal, the X tools the cases read the screen with.
  dbus-daemon dbus-bin dbus-user-session libglib2.0-bin python3 python3-dbus python3-gi
  gir1.2-glib-2.0 procps psmisc util-linux xauth x11-utils x11-xserver-utils xdotool xclip
  xvfb xwayland xdg-desktop-portal libgl1-mesa-dri mesa-vulkan-drivers
  wl-clipboard wayland-utils grim
  # The X11 suites' window managers, compositor and tray host.
  openbox trayer xfwm4 picom i3-wm twm
  # GNOME 48, with the portal's GNOME and GTK backends and the AppIndicator extension.
  gnome-shell mutter-common gnome-session xdg-desktop-portal-gnome xdg-desktop-portal-gtk
  gnome-shell-extension-appindicator python3-gi-cairo
  # KDE Plasma 6: KWin, its portal, the shortcuts daemon, kded6 for the tray's watcher.
  kwin-wayland xdg-desktop-portal-kde kglobalacceld kded6 plasma-workspace
  qml6-module-qt-labs-platform kde-cli-tools plasma-wayland-protocols
  # wlroots compositors and their portal.
  sway swaybg labwc xdg-desktop-portal-wlr pipewire wlr-randr
)

mirror() {
  # The mirror the host's apt uses, so that a machine without the wider network works.
  local uri
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '/^deb / {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

# Runs "$@" in the root inside private mount and process namespaces (see above). If this
# script is killed (a test's time-out), --kill-child ends the command and all it started.
in_root() {
  unshare --mount --pid --fork --kill-child --propagation private -- \
    bash -c "$mount_and_enter" bash "$root" "$source_tree" "$@"
}
# shellcheck disable=SC2016  # expanded by the inner shell
mount_and_enter='
set -eu
root=$1 src=$2
shift 2
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=0755 tmpfs "$root/run"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mkdir -p "$root/src"
mount --bind "$src" "$root/src"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive ${CI:+CI=$CI} \
  sh -c "cd /src && exec \"\$@\"" sh "$@"
'

bootstrap() {
  command -v debootstrap >/dev/null || {
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
  }
  local source
  source=$(mirror)
  rm -rf "$root"
  mkdir -p "$(dirname "$root")"
  echo "debian-root: debootstrap $suite into $root from $source"
  debootstrap --variant=minbase "$suite" "$root" "$source" >"$root.debootstrap.log" 2>&1 || {
    tail -20 "$root.debootstrap.log" >&2
    exit 1
  }
  echo "deb $source $suite-updates main" >"$root/etc/apt/sources.list.d/updates.list"
  # Package scripts start no services in the root.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  touch "$root/.bootstrapped"
}

install_packages() {
  local wanted
  wanted=$(printf '%s\n' "${packages[@]}" | sort | sha256sum | cut -c1-16)
  [ "$(cat "$root/.packages" 2>/dev/null)" = "$wanted" ] && return
  echo "debian-root: installing ${#packages[@]} packages into $root"
  in_root sh -c 'apt-get update -q && apt-get install -y -q --no-install-recommends "$@" &&
    apt-get clean' sh "${packages[@]}" >"$root.install.log" 2>&1 || {
    tail -30 "$root.install.log" >&2
    exit 1
  }
  # The sessions run as this user, never as root.
  in_root sh -c 'id tester >/dev/null 2>&1 || useradd -m -u 1000 -s /bin/bash tester'
  echo "$wanted" >"$root/.packages"
}

[ "$(id -u)" -eq 0 ] || { echo "debian-root: run as root (it uses chroot and mounts)" >&2; exit 1; }
case "${1:-}" in
  ensure)
    [ -f "$root/.bootstrapped" ] || bootstrap
    install_packages
    ;;
  run)
    shift
    [ $# -gt 0 ] || { echo "usage: $0 run COMMAND..." >&2; exit 2; }
    [ -f "$root/.packages" ] || { echo "debian-root: no root at $root: run '$0 ensure'" >&2; exit 1; }
    in_root "$@"
    ;;
  path) echo "$root" ;;
  *) echo "usage: $0 ensure | run COMMAND... | path" >&2; exit 2 ;;
esac
