#!/usr/bin/env bash
# Pictures of the program for people without a display, taken inside an x11-session:
#   take_screenshots.sh OUTPUT_DIR
# panel.png     the panel at rest
# pick.png      the whole screen during a pick over a colourful window, the lens
#               magnifying it
# about.png     the About window
# Needs HUEVISTA and E2E_TOOLS as the end-to-end cases do.
source "$(dirname "$0")/lib.sh"

out=$1
mkdir -p "$out"
# Saves the screen, or the part of a rectangle (x y width height) on it, as OUT/NAME.
save() {
    local name=$1
    shift
    # shellcheck disable=SC2046
    "$E2E_TOOLS/root_png" "$out/$name" $([ $# -eq 0 ] || on_screen "$@") ||
        fail "could not write $out/$name"
    echo "$out/$name"
}

# A hue wheel's worth of small blocks (24 hues), dark to light row by row.
rainbow() {
    awk 'function channel(v) { v = int(v * 255); return v > 255 ? 255 : v }
    BEGIN {
        for (row = 0; row < 12; row++)
            for (column = 0; column < 24; column++) {
                h = column / 4; i = int(h); f = h - i; light = 0.4 + row * 0.08
                # Red, green and blue along the hue circle, each a trapezoid.
                ramp[0] = 1; ramp[1] = 1 - f; ramp[2] = 0; ramp[3] = 0; ramp[4] = f; ramp[5] = 1
                printf "%02X%02X%02X\n", channel(ramp[i % 6] * light),
                    channel(ramp[(i + 4) % 6] * light), channel(ramp[(i + 2) % 6] * light)
            }
    }'
}

xsetroot -solid '#3a6ea5'
start_huevista
read -r x y width height _ < <(geometry "$PANEL")
save panel.png "$x" "$y" "$width" "$height"

step "a pick over a colourful window"
# shellcheck disable=SC2046
show_colours "colours" 560 120 24 8 $(rainbow)
read -r cx cy _ < <(geometry "$COLOURS_WINDOW")
click_control btnPickColor
wait_for_pick_panel
xdotool mousemove $((cx + 93)) $((cy + 45))
expect 5 "the lens does not show the window" swatch_is "$(screen_pixel $((cx + 93)) $((cy + 45)))"
save pick.png
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone

step "the About window"
click_control btnHelp
ABOUT=$(wait_for_window 5 sh -c "xdotool search --name '^$ABOUT_TITLE\$' | head -n1 | grep .") ||
    fail "no About window"
expect 5 "the About window was not painted" window_pixel_is "$ABOUT" 10 50 "$STRIP_PURPLE"
read -r x y width height _ < <(geometry "$ABOUT")
save about.png "$x" "$y" "$width" "$height"
