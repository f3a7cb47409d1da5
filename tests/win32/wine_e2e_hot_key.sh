# Ctrl+Shift+P starts a pick. Wine hears the key only while one of its windows has the
# focus, so the panel is focused first; a click ends the pick.
source "$(dirname "$0")/wine_e2e_lib.sh"

xsetroot -solid '#204080'

step "start"
start_huevista

step "focus the panel and press the hot key"
xdotool windowactivate --sync "$PANEL" 2>/dev/null || xdotool windowfocus --sync "$PANEL"
xdotool key --clearmodifiers ctrl+shift+p
expect 10 "the hot key did not start a pick" overlay_shown
expect 10 "the panel did not move to the lower right" \
    placed_at "$PANEL" "$PICK_X $PICK_Y 172 434"
expect 10 "the panel is not above the overlay" window_pixel_is "$PANEL" 5 200 "$STRIP_PURPLE"

step "end the pick"
xdotool mousemove --sync 300 300 click 1
expect 10 "the overlay stayed after the click" overlay_hidden
