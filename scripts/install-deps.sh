#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building (`build`), testing (`test`) or
# building the Windows programs (`windows`) needs, skipping what is already there.
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libfreetype-dev libfontconfig-dev libstb-dev
  libsystemd-dev
  # The native Wayland backend: the client library, the protocols and wayland-scanner, keymaps.
  libwayland-dev wayland-protocols libxkbcommon-dev
  fonts-dejavu-core fonts-liberation2
)
# The Windows programs: mingw-w64 with the posix thread model; GoogleTest from source.
windows_packages=(
  cmake ninja-build libstb-dev googletest
  mingw-w64 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
)
test_packages=(
  "${build_packages[@]}"
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-extra
  xvfb openbox trayer xdotool xclip x11-utils x11-xserver-utils
  # The Wayland session: headless sway with XWayland, the screenshot portal (wlr's, which
  # needs pipewire running; gtk's only lists the Access backend that makes the portal offer
  # Screenshot), a bus of our own, and the cases' stand-in services in Python.
  sway swaybg xwayland grim wl-clipboard pipewire
  xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
  dbus-daemon dbus-bin libglib2.0-bin python3-dbus python3-gi
  # The window managers and compositors of the end-to-end matrix, and what starts them.
  xfwm4 picom i3-wm twm dbus-daemon python3
  "${windows_packages[@]}" wine wine64 imagemagick
  # The second compiler and the format check; the Debian package and its checks.
  clang clang-format-19 git
  dpkg-dev lintian desktop-file-utils appstream man-db
  # The Debian 13 root the program is built and tested in (scripts/debian-root.sh).
  debootstrap
)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  *) echo "usage: $0 [build|test|windows]" >&2; exit 2 ;;
esac
# The i686 build's tests run under Wine's 32-bit loader (/usr/lib/wine/wine, from wine32
# of the i386 architecture, on Debian 12's Wine 8 as on Debian 13's Wine 10), where this
# machine runs 32-bit code at all (scripts/runs-32-bit.sh); elsewhere nothing is added.
i386=0
if [ "${1:-build}" = test ] && "$(dirname "$0")/runs-32-bit.sh"; then
  i386=1
  wanted+=(wine32:i386)
fi

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
if [ "$i386" -eq 1 ] && [ "$(dpkg --print-architecture)" != i386 ] &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture, for wine32:i386"
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
