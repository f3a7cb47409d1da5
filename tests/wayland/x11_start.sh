#!/usr/bin/env bash
# An X11 start of a program built with the Wayland backend, on Xvfb: with no compositor
# named or the one named not there, the program runs on X11 without a word about Wayland
# (as in a GNOME session, whose compositor lacks layer-shell) and keeps none of the Wayland
# libraries mapped; asked for Wayland it says why it uses X11 instead. A client library
# without the functions the backend calls (one too old) is one more reason, closed again.
source "$(dirname "$0")/../e2e/lib.sh"

readonly NOWHERE=$E2E_WORK/no-compositor
panel_gone() { [ -z "$(windows_named "$PANEL_TITLE")" ]; }

# CASE: what is asked for | WAYLAND_DISPLAY | the folder searched first for libraries (the
# empty stand-in of EMPTY_WAYLAND_CLIENT, a client library too old) | what the program says
# (a line of its log), or nothing when it must not mention Wayland at all.
cases=(
    "|-||"
    "|$NOWHERE||"
    "x11|$NOWHERE||"
    "wayland|$NOWHERE||huevista: cannot connect to the Wayland compositor; using X11"
    "wayland|-||huevista: WAYLAND_DISPLAY is not set; using X11"
    "|$NOWHERE|$EMPTY_WAYLAND_CLIENT|"
    "wayland|$NOWHERE|$EMPTY_WAYLAND_CLIENT|huevista: libwayland-client.so.0 has no wl_display_connect; using X11"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r platform display libraries said <<<"$entry"
    step "HUEVISTA_PLATFORM='$platform' WAYLAND_DISPLAY='$display' LD_LIBRARY_PATH='$libraries'"
    unset HUEVISTA_PLATFORM WAYLAND_DISPLAY LD_LIBRARY_PATH
    [ -z "$platform" ] || export HUEVISTA_PLATFORM=$platform
    [ "$display" = - ] || export WAYLAND_DISPLAY=$display
    [ -z "$libraries" ] || export LD_LIBRARY_PATH=$libraries
    start_huevista
    unset LD_LIBRARY_PATH
    for library in libwayland-client.so libwayland-cursor.so libxkbcommon.so libffi.so; do
        if grep -q "/$library" "/proc/$HUEVISTA_PID/maps"; then
            fail "the program has $library mapped"
        fi
    done
    if [ -n "$said" ]; then
        grep -qxF "$said" "$E2E_WORK/huevista.log" || fail "the program did not say '$said'"
    elif grep -qi wayland "$E2E_WORK/huevista.log"; then
        fail "the program said: $(grep -i wayland "$E2E_WORK/huevista.log")"
    fi
    stop "$HUEVISTA_PID"
    expect 5 "the panel stayed after the program ended" panel_gone
done
