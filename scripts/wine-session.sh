#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a prefix of its own:
#   scripts/wine-session.sh [--prefix DIR] [--shutdown] PROGRAM.exe [ARGS...]
# The prefix (DIR, else $WINEPREFIX, else build-x86_64/wineprefix) is made on first use
# with `wineboot -i`, once even when several runs start together, and within a bounded
# wait. With --shutdown, every Wine process of the prefix is ended after PROGRAM, so the
# next run starts Wine afresh (on its own display). Wine's own messages are off (WINEDEBUG=-all) unless WINEDEBUG says otherwise.
# CTest's CMAKE_CROSSCOMPILING_EMULATOR in the x86_64 build; exits with PROGRAM's status.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${WINEPREFIX:-$root/build-x86_64/wineprefix}
shutdown=0
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --shutdown) shutdown=1; shift ;;
    --) shift; break ;;
    -*) echo "wine-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--prefix DIR] [--shutdown] PROGRAM.exe [ARGS...]" >&2; exit 2; }

prefix=$(realpath -m "$prefix")  # Wine takes only absolute prefixes
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
export WINEPREFIX=$prefix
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
        { echo "wine-session: wineboot failed in $prefix" >&2; exit 1; }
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
