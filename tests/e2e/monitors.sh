#!/usr/bin/env bash
# Two monitors on a screen of 3200 x 1080: 1920 x 1080 at the left, the primary, and
# 1280 x 720 right of it, so the screen's lower right shows nothing. A pick started with
# the pointer on the right-hand monitor puts the panel 60 pixels in from that monitor's
# lower right; the overlay greys the part no monitor shows, the lens shows that grey and
# no sample comes from there. A picture of the screen during the pick goes to the build
# folder.
source "$(dirname "$0")/lib.sh"

readonly DESKTOP=3B5B7B ROSE=E0457B OLIVE=708238 GREY=F0F0F0
readonly RIGHT_LEFT=1920 RIGHT_WIDTH=1280 RIGHT_HEIGHT=720
[ "$SCREEN_WIDTH $SCREEN_HEIGHT" = "3200 1080" ] ||
    fail "the case needs a screen of 3200 x 1080, not $SCREEN_WIDTH x $SCREEN_HEIGHT"

step "declare the two monitors"
output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
[ -n "$output" ] || fail "the display has no connected output"
# The left-hand monitor takes the output over, so its own monitor does not show beside them.
xrandr --setmonitor '*left' 1920/508x1080/286+0+0 "$output" >/dev/null ||
    fail "xrandr could not declare the left-hand monitor"
xrandr --setmonitor right 1280/339x720/191+1920+0 none >/dev/null ||
    fail "xrandr could not declare the right-hand monitor"
[ "$(xrandr --listactivemonitors | head -n1)" = "Monitors: 2" ] ||
    fail "the display lists $(xrandr --listactivemonitors | head -n1)"

xsetroot -solid "#$DESKTOP"
show_colours "blocks" 2300 150 2 60 "$ROSE" "$OLIVE"
read -r blocks_x blocks_y _ < <(geometry "$COLOURS_WINDOW")
((blocks_x >= RIGHT_LEFT && blocks_y + 60 <= RIGHT_HEIGHT)) ||
    fail "the blocks are at $blocks_x,$blocks_y, not on the right-hand monitor"
screen_pixel_is 2500 900 "$DESKTOP" || fail "below the right-hand monitor the root shows $(screen_pixel 2500 900)"
start_huevista

# On the right-hand monitor, 60 pixels in from its lower right.
readonly RIGHT_PICK_X=$((RIGHT_LEFT + RIGHT_WIDTH - PANEL_WIDTH - 60))
readonly RIGHT_PICK_Y=$((RIGHT_HEIGHT - PANEL_HEIGHT - 60))
right_pick_panel() { has_geometry "$PANEL" "$RIGHT_PICK_X $RIGHT_PICK_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable"; }

# Ctrl+Shift+P with the pointer where it is: the key reaches the program through its grab,
# whatever has the focus.
hot_key_pick() {
    xdotool key ctrl+shift+p
    expect 5 "during the pick the panel is at '$(geometry "$PANEL")'" right_pick_panel
    expect 5 "the overlay did not cover the screen" overlay_shown
}

step "a pick with the pointer on the right-hand monitor"
xdotool mousemove 2600 500
hot_key_pick
((RIGHT_PICK_X >= RIGHT_LEFT && RIGHT_PICK_X + PANEL_WIDTH <= RIGHT_LEFT + RIGHT_WIDTH &&
    RIGHT_PICK_Y >= 0 && RIGHT_PICK_Y + PANEL_HEIGHT <= RIGHT_HEIGHT)) ||
    fail "the panel's place $RIGHT_PICK_X,$RIGHT_PICK_Y is not inside the right-hand monitor"
expect 5 "the overlay does not grey the screen below the right-hand monitor" \
    screen_pixel_is 2500 900 "$GREY"
screen_pixel_is 1000 900 "$DESKTOP" || fail "the overlay shows $(screen_pixel 1000 900) on the left-hand monitor"

step "samples over the blocks"
xdotool mousemove $((blocks_x + 30)) $((blocks_y + 30))
expect 5 "the rose block sampled as $(swatch_pixel || true)" swatch_is "$ROSE"
picture pick >/dev/null || fail "could not save the screen during the pick"
xdotool mousemove $((blocks_x + 90)) $((blocks_y + 30))
expect 5 "the olive block sampled as $(swatch_pixel || true)" swatch_is "$OLIVE"

step "at the right-hand monitor's lower edge the lens shows grey below it"
# Three pixels above the edge: the lens (2x, centred at lens (70, 70)) shows the desktop
# above the sample and, from three rows below it on, the grey of the part no monitor shows.
xdotool mousemove 2500 $((RIGHT_HEIGHT - 3))
expect 5 "the desktop above the edge sampled as $(swatch_pixel || true)" swatch_is "$DESKTOP"
expect 5 "the lens does not show the desktop above the sample" \
    panel_pixel_is $((28 + 70 + 20)) $((5 + 70 - 10)) "$DESKTOP"
expect 5 "the lens does not show grey below the monitor's edge" \
    panel_pixel_is $((28 + 70 + 20)) $((5 + 70 + 10)) "$GREY"

step "a click on the olive block ends the pick with its colour"
xdotool mousemove $((blocks_x + 90)) $((blocks_y + 30))
expect 5 "the olive block sampled as $(swatch_pixel || true)" swatch_is "$OLIVE"
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone
copy_field edHTML "#$OLIVE"

step "no sample comes from below the right-hand monitor"
hot_key_pick
xdotool mousemove $((blocks_x + 30)) $((blocks_y + 30))
expect 5 "the rose block sampled as $(swatch_pixel || true)" swatch_is "$ROSE"
# Moves and clicks are handled in order: once the click there has ended the pick, the
# move before it has been handled too, and must have left the rose sample.
xdotool mousemove 2500 900
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone
swatch_is "$ROSE" || fail "below the right-hand monitor the swatch became $(swatch_pixel)"
copy_field edHTML "#$ROSE"
