# The panel shows where its layout puts it; a pick over a desktop of a known colour, then
# a click on the HTML field, puts that colour on the X clipboard; the close button ends
# the program.
source "$(dirname "$0")/wine_e2e_lib.sh"

xsetroot -solid '#123456'

step "start: the panel at $PANEL_GEOMETRY"
start_huevista

step "pick with the button"
click_at "$PANEL" 93 388
expect 10 "the overlay did not cover the screen" \
    overlay_placed_at "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT"
expect 10 "the overlay was not shown" overlay_shown
expect 10 "the panel did not move to the lower right" \
    placed_at "$PANEL" "$PICK_X $PICK_Y 172 434"
expect 10 "the panel is not shown during the pick" is_viewable "$PANEL"
expect 10 "the panel is not above the overlay" window_pixel_is "$PANEL" 5 200 "$STRIP_PURPLE"

step "sample the desktop and end the pick"
xdotool mousemove --sync 200 150
xdotool mousemove --sync 201 151
# The swatch shows the sample once the panel has handled the move.
expect 10 "the swatch did not show the sampled colour" window_pixel_is "$PANEL" 100 207 123456
xdotool click 1
expect 10 "the overlay stayed after the click" overlay_hidden

step "copy the HTML field"
click_at "$PANEL" 120 357
poll 10 clipboard_is "#123456" ||
    fail "the clipboard does not hold #123456 (it holds '$(clipboard_text)')"

step "close"
click_at "$PANEL" 13 15
expect 15 "the program did not end after the close button" huevista_ended
