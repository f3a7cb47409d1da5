#!/usr/bin/env bash
# The overlay taken away by another program during a pick, destroyed (xdotool
# windowclose) or unmapped: the pick ends cleanly, and the pick button and the hot key
# start new picks that work as ever.
source "$(dirname "$0")/lib.sh"

readonly TEAL=00C0C0
show_colours "under" 100 100 1 200 "$TEAL"
start_huevista

# A pick that works: the panel at the lower right, a sample, a click that ends it.
expect_working_pick() {
    wait_for_pick_panel
    xdotool mousemove 150 150
    expect 5 "the new pick does not sample: the swatch shows $(swatch_pixel || true)" swatch_is "$TEAL"
    xdotool mousemove 600 500 click 1
    expect 5 "the overlay did not go away" overlay_gone
}

for how in windowclose windowunmap; do
    step "xdotool $how on the overlay ends the pick"
    click_control btnPickColor
    wait_for_pick_panel
    xdotool "$how" "$(find_overlay)"
    expect 5 "the overlay is still on the screen" overlay_gone

    step "after $how, the pick button starts a pick"
    click_control btnPickColor
    expect_working_pick

    step "after $how, so does the hot key"
    xdotool key ctrl+shift+p
    expect_working_pick
done
