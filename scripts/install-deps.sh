#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building (`build`) or testing (`test`) needs,
# skipping what is already there.
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config
  libx11-dev libxext-dev libfreetype-dev libfontconfig-dev libstb-dev
  fonts-dejavu-core fonts-liberation2
)
test_packages=(
  "${build_packages[@]}"
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox trayer xdotool xclip x11-utils x11-xserver-utils
)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
