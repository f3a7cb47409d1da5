#!/usr/bin/env bash
# Which backend the program chooses at start in headless sway, whose compositor offers
# layer-shell and screen copy: with nothing asked for, the native Wayland one (the panel a
# layer surface, no window of sway's tree, the Wayland libraries opened); with
# HUEVISTA_PLATFORM=x11, X11 on XWayland, which opens none of them.
source "$(dirname "$0")/lib.sh"

# maps_library PID NAME: the process has the shared library NAME (libwayland-client.so...)
# mapped.
maps_library() { grep -q "/$2" "/proc/$1/maps"; }

# A layer surface: sway's tree (windows and workspaces) does not hold it.
in_sway_tree() { swaymsg -t get_tree | grep -q "\"name\": \"$PANEL_TITLE\""; }

# The panel's strip as the output shows it, at the program's rest position.
strip_shown() { screen_pixel_is $((PANEL_X + $(px 5))) $((PANEL_Y + $(px 200))) "$STRIP_PURPLE"; }
strip_gone() { ! strip_shown; }

# --- The case ------------------------------------------------------------------------------

step "with nothing asked for, the program runs on the native Wayland backend"
env -u HUEVISTA_PLATFORM "$HUEVISTA" >"$E2E_WORK/huevista.log" 2>&1 &
HUEVISTA_PID=$!
E2E_PIDS+=("$HUEVISTA_PID")
expect 10 "the output does not show the panel's strip at ($PANEL_X, $PANEL_Y)" strip_shown
[ -z "$(windows_named "$PANEL_TITLE")" ] || fail "the program made X windows: it runs on X11"
if in_sway_tree; then fail "sway lists the panel as a window: it is not a layer surface"; fi
maps_library "$HUEVISTA_PID" libwayland-client.so || fail "the program has no libwayland-client mapped"
maps_library "$HUEVISTA_PID" libxkbcommon.so || fail "the program has no libxkbcommon mapped"
[ ! -s "$E2E_WORK/huevista.log" ] || fail "the program said: $(cat "$E2E_WORK/huevista.log")"
stop "$HUEVISTA_PID"
expect 5 "the panel stayed on the output after the program ended" strip_gone

step "HUEVISTA_PLATFORM=x11: the program runs on XWayland and opens no Wayland library"
HUEVISTA_PLATFORM=x11 start_huevista
expect 5 "sway does not list the panel as a window" in_sway_tree
swaymsg -t get_tree | grep -q '"shell": "xwayland"' || fail "sway lists no XWayland window"
for library in libwayland-client.so libwayland-cursor.so libxkbcommon.so; do
    if maps_library "$HUEVISTA_PID" "$library"; then fail "the X11 program has $library mapped"; fi
done
if grep -qi wayland "$E2E_WORK/huevista.log"; then
    fail "the program said: $(grep -i wayland "$E2E_WORK/huevista.log")"
fi
