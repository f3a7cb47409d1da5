#!/usr/bin/env bash
# Runs a Windows program under Wine, 64-bit or 32-bit, in a prefix of its own:
#   scripts/wine-session.sh [--arch win32|win64] [--prefix DIR] [--shutdown] PROGRAM [ARGS...]
# The kind of Wine is --arch, else that of PROGRAM when it is a .exe file (its PE machine
# type: i386 or x86-64), else $WINEARCH, else what the prefix was made as, else win64.
#   win64  /usr/lib/wine/wine64 (the wine64 package), the prefix DIR, else $WINEPREFIX,
#          else build-x86_64/wineprefix
#   win32  /usr/lib/wine/wine, the 32-bit loader (wine32:i386), in a prefix made with
#          WINEARCH=win32: DIR, else $WINEPREFIX, else build-i686/wineprefix. Only where
#          the machine runs 32-bit code (scripts/runs-32-bit.sh); elsewhere it says so
#          and exits 1.
# Debian 12 (Wine 8) and Debian 13 (Wine 10) put both loaders at those paths; the
# wrapper /usr/bin/wine picks the 32-bit one whenever it is installed, so neither is
# left to it.
# The prefix is made on first use with `wineboot -i`, once even when several runs start
# together, and within a bounded wait. With --shutdown, every Wine process of the prefix
# is ended after PROGRAM, so the next run starts Wine afresh (on its own display). Wine's
# own messages are off (WINEDEBUG=-all) unless WINEDEBUG says otherwise.
# CTest's CMAKE_CROSSCOMPILING_EMULATOR in both Windows builds (cmake/toolchains/); exits
# with PROGRAM's status.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
arch=""
prefix=${WINEPREFIX:-}
shutdown=0
usage="usage: $0 [--arch win32|win64] [--prefix DIR] [--shutdown] PROGRAM [ARGS...]"
while [ $# -gt 0 ]; do
  case "$1" in
    --arch)
      [[ "${2:-}" =~ ^win(32|64)$ ]] || { echo "wine-session: --arch needs win32 or win64" >&2; exit 2; }
      arch=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --shutdown) shutdown=1; shift ;;
    --) shift; break ;;
    -*) echo "wine-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }

# The machine type in a PE file's COFF header: 14c for i386, 8664 for x86-64.
pe_arch() {
  local offset signature machine
  [ -f "$1" ] || return 1
  offset=$(od -An --endian=little -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 1
  [ -n "$offset" ] || return 1
  signature=$(od -An -tx1 -j"$offset" -N4 "$1" 2>/dev/null | tr -d ' \n')
  [ "$signature" = 50450000 ] || return 1
  machine=$(od -An --endian=little -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' ')
  case "$machine" in
    014c) echo win32 ;;
    8664) echo win64 ;;
    *) return 1 ;;
  esac
}
# What a prefix was made as: Wine writes "#arch=win32" or "#arch=win64" into system.reg.
prefix_arch() {
  [ -f "$1/system.reg" ] || return 0
  sed -n 's/^#arch=\(win32\|win64\)$/\1/p;T;q' "$1/system.reg"
}

[ -n "$arch" ] || arch=$(pe_arch "$1" || true)
[ -n "$arch" ] || arch=${WINEARCH:-}
[ -n "$arch" ] || { [ -z "$prefix" ] || arch=$(prefix_arch "$(realpath -m "$prefix")"); }
[ -n "$arch" ] || arch=win64
case "$arch" in
  win32)
    [ -n "$prefix" ] || prefix=$root/build-i686/wineprefix
    if ! reason=$("$root/scripts/runs-32-bit.sh" --why); then
      echo "wine-session: cannot run $1 under 32-bit Wine: $reason" >&2
      exit 1
    fi
    wine=/usr/lib/wine/wine
    [ -x "$wine" ] || {
      echo "wine-session: no 32-bit Wine loader ($wine): install wine32:i386" \
        "(scripts/install-deps.sh test)" >&2
      exit 1
    }
    ;;
  win64)
    [ -n "$prefix" ] || prefix=$root/build-x86_64/wineprefix
    wine=/usr/lib/wine/wine64
    [ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
    ;;
  *) echo "wine-session: WINEARCH must be win32 or win64, not $arch" >&2; exit 2 ;;
esac

prefix=$(realpath -m "$prefix")  # Wine takes only absolute prefixes
made_as=$(prefix_arch "$prefix")
if [ -n "$made_as" ] && [ "$made_as" != "$arch" ]; then
  echo "wine-session: $prefix is a $made_as prefix; $1 needs $arch" >&2
  exit 1
fi
export WINEPREFIX=$prefix WINEARCH=$arch
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts, no menu entries written into the home folder.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}

if [ ! -f "$prefix/.huevista-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock -w 300 9 || { echo "wine-session: prefix $prefix is locked" >&2; exit 1; }
    if [ ! -f "$prefix/.huevista-ready" ]; then
      # Made without a display: nothing to show, and no window left behind.
      timeout 240 env -u DISPLAY -u WAYLAND_DISPLAY "$wine" wineboot -i >/dev/null 2>&1 ||
        { echo "wine-session: wineboot failed in $prefix ($arch)" >&2; exit 1; }
      timeout 60 wineserver -w || true
      touch "$prefix/.huevista-ready"
    fi
  ) 9>"$prefix.lock"
fi

[ "$shutdown" -eq 1 ] || exec "$wine" "$@"
status=0
"$wine" "$@" || status=$?
timeout 20 wineserver -k 2>/dev/null || true
exit "$status"
