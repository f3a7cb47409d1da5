#!/usr/bin/env bash
# Picks under a compositor (the session's xfwm4 with its compositor, or picom): the panel
# shows on the screen above the overlay for the whole of every pick, pick after pick.
# Compositors that unredirect a full-screen window send it straight to the screen,
# where the composited panel above it no longer shows.
source "$(dirname "$0")/lib.sh"

readonly DESKTOP=2E5A88 BLUE=3060A0 ORANGE=FF8000
set_desktop_colour "$DESKTOP"
show_colours "under" 100 100 2 100 "$BLUE" "$ORANGE"
start_huevista

for run in 1 2 3 4 5; do
    step "pick $run"
    click_control btnPickColor
    wait_for_pick_panel
    expect 5 "during pick $run the panel's strip is not on the screen: $(window_pixel "$PANEL" 5 200 || true)" \
        panel_pixel_is "$(px 5)" "$(px 200)" "$STRIP_PURPLE"
    # The swatch read from the screen: the panel is drawn anew above the overlay.
    xdotool mousemove 150 150
    expect 5 "during pick $run the swatch on the screen shows $(swatch_pixel || true), not the blue" \
        swatch_is "$BLUE"
    xdotool mousemove 250 150
    expect 5 "during pick $run the swatch on the screen shows $(swatch_pixel || true), not the orange" \
        swatch_is "$ORANGE"
    xdotool click 1
    expect 5 "the overlay did not go away after pick $run" overlay_gone
done
