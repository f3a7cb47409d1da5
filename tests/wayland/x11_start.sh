#!/usr/bin/env bash
# An X11 start of a program built with the Wayland backend, on Xvfb: with no compositor
# named or the one named not there, the program runs on X11 without a word about Wayland
# (as in a GNOME session, whose compositor lacks layer-shell) and keeps none of the Wayland
# libraries mapped; asked for Wayland it says why it uses X11 instead.
source "$(dirname "$0")/../e2e/lib.sh"

readonly NOWHERE=$E2E_WORK/no-compositor
panel_gone() { [ -z "$(windows_named "$PANEL_TITLE")" ]; }

# CASE: what is asked for | WAYLAND_DISPLAY | what the program says (a line of its log), or
# nothing when it must not mention Wayland at all.
cases=(
    "|-|"
    "|$NOWHERE|"
    "x11|$NOWHERE|"
    "wayland|$NOWHERE|huevista: cannot connect to the Wayland compositor; using X11"
    "wayland|-|huevista: WAYLAND_DISPLAY is not set; using X11"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r platform display said <<<"$entry"
    step "HUEVISTA_PLATFORM='$platform' WAYLAND_DISPLAY='$display'"
    unset HUEVISTA_PLATFORM WAYLAND_DISPLAY
    [ -z "$platform" ] || export HUEVISTA_PLATFORM=$platform
    [ "$display" = - ] || export WAYLAND_DISPLAY=$display
    start_huevista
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
