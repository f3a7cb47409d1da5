#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from the build folder, checked by
# lintian, its control fields read back, unpacked into a scratch root with dpkg -x, its
# desktop entry and AppStream metadata validated there, and the installed program started
# on a virtual display, directly and through the desktop entry's Exec line.
# CTest passes in the environment:
#   BUILD_DIR        the build folder, already built
#   CPACK            the cpack of the CMake that configured it
#   PACKAGE_VERSION  the version the package must carry
#   APP_ID           the program's desktop id: the desktop entry's, metadata's and icon's name
#   X11_SESSION      scripts/x11-session.sh
#   E2E_TOOLS        the end-to-end helpers, for the cases' library
#   WITH_WAYLAND     1 when the program has the native Wayland backend
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "-- [${SECONDS}s] $*"; }

missing=()
for tool in dpkg-deb lintian desktop-file-validate appstreamcli xdotool; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: missing ${missing[*]} (scripts/install-deps.sh test installs them)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/huevista-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root

step "cpack makes the package"
"$CPACK" --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "huevista_${PACKAGE_VERSION}_$arch.deb" ] ||
    fail "the package is named $(basename "$deb")"

step "lintian finds neither errors nor warnings"
status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings"

step "control fields"
field() { dpkg-deb --field "$deb" "$1"; }
declare -A expected_fields=(
    [Package]=huevista [Version]=$PACKAGE_VERSION [Architecture]=$arch
    [Section]=graphics [Priority]=optional
    [Maintainer]="Norvale <support@norvale.example>"
    [Homepage]=https://www.norvale.example/huevista
)
for name in "${!expected_fields[@]}"; do
    [ "$(field "$name")" = "${expected_fields[$name]}" ] ||
        fail "$name is '$(field "$name")', expected '${expected_fields[$name]}'"
done
# The dependencies come from dpkg-shlibdeps: the libraries the program links, each
# with the package that holds it, and versions where the symbols need them; and those it
# opens when first needed (the monitors, shared memory, the font configuration). A release build has the C++ runtime linked
# in, so libstdc++6 is there only when the program links it.
depends=$(field Depends)
libraries=(libc6 libx11-6 libxext6 libfreetype6 libfontconfig1 libxrandr2 libxinerama1)
readelf -d "$BUILD_DIR/huevista" | grep -q 'libstdc++' && libraries+=(libstdc++6)
for library in "${libraries[@]}"; do
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
        fail "Depends lacks $library: $depends"
done
[[ "$depends" == *"libc6 (>= "* ]] || fail "Depends gives libc6 no version: $depends"
# The native Wayland backend opens its libraries when it is tried: the program links none
# of them, and the package only recommends them.
readelf -d "$BUILD_DIR/huevista" | grep -E 'NEEDED.*(libwayland|libxkbcommon|libffi)' &&
    fail "the program links the Wayland libraries"
# Nor fontconfig: the first frame is drawn with the faces expected, the configuration read
# once it is up.
readelf -d "$BUILD_DIR/huevista" | grep -E 'NEEDED.*libfontconfig' &&
    fail "the program links libfontconfig"
recommends=$(field Recommends)
wayland_libraries=(libwayland-client0 libwayland-cursor0 libxkbcommon0)
for library in "${wayland_libraries[@]}"; do
    if [[ ", $depends," == *", $library"[\ ,]* ]]; then
        fail "Depends holds $library: $depends"
    fi
    if [ "$WITH_WAYLAND" = 1 ] && [[ ", $recommends," != *", $library,"* ]]; then
        fail "Recommends lacks $library: $recommends"
    fi
done

step "dpkg -x into a scratch root"
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/$APP_ID.desktop
metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml
for file in usr/bin/huevista "usr/share/applications/$APP_ID.desktop" \
    "usr/share/metainfo/$APP_ID.metainfo.xml" usr/share/man/man1/huevista.1.gz \
    usr/share/doc/huevista/copyright usr/share/doc/huevista/changelog.gz; do
    [ -f "$root/$file" ] || fail "$file is not installed"
done
[ -x "$root/usr/bin/huevista" ] || fail "the program is not executable"
# Nothing outside /usr: a package of ours leaves /etc, /opt and /usr/local alone.
unexpected=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$unexpected" ] || fail "installed outside /usr: $unexpected"

# png_size FILE: "WIDTH HEIGHT" from a PNG's header, or nothing when it is not a PNG.
png_size() {
    [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}px icon in the hicolor theme"
    elif [ "$(png_size "$icon" || true)" != "$size $size" ]; then
        fail "the ${size}px icon is '$(png_size "$icon" || echo 'not a PNG')'"
    fi
done

step "the manual page"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man1/huevista.1.gz" 2>&1 >/dev/null) || fail "man cannot format the page"
[ -z "$man_warnings" ] || fail "the manual page has warnings: $man_warnings"
zcat "$root/usr/share/man/man1/huevista.1.gz" | grep -q '^\.SH NAME' || fail "the page has no NAME"

step "desktop-file-validate"
# Hints are advice (Graphics and Utility are both main categories, on purpose); errors
# and warnings fail.
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate failed"
cat "$work/desktop.log"
grep -E ': (error|warning): ' "$work/desktop.log" >/dev/null && fail "the desktop entry has warnings"
desktop_key() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
[ "$(desktop_key Icon)" = "$APP_ID" ] || fail "Icon is '$(desktop_key Icon)', expected $APP_ID"
[ "$(desktop_key Categories)" = "Graphics;Utility;" ] ||
    fail "Categories is '$(desktop_key Categories)'"

step "appstreamcli validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed"
# One element's text; the metadata is ours, one element a line.
xml_text() { sed -n "s|.*<$1>\(.*\)</$1>.*|\1|p" "$metainfo" | head -n1; }
[ "$(xml_text id)" = "$APP_ID" ] || fail "the component id is '$(xml_text id)'"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$APP_ID.desktop" ] || fail "the metadata launches '$launchable'"
release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n1)
[ "$release" = "$PACKAGE_VERSION" ] || fail "the newest release is '$release', not $PACKAGE_VERSION"
[ "$(xml_text binary)" = "$(basename "$(desktop_key Exec | cut -d' ' -f1)")" ] ||
    fail "the metadata provides '$(xml_text binary)', the desktop entry runs '$(desktop_key Exec)'"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed before the program ran" >&2
    exit 1
fi

step "the installed program on a virtual display"
"$X11_SESSION" bash "$here/run_installed.sh" "$root" "$desktop"
