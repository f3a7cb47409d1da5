#!/usr/bin/env bash
# Hidden to the tray, the program still answers its hot key: Ctrl+Shift+P pressed while
# another window has the focus starts a pick with the panel at the lower right. A click
# on the docked tray icon brings the hidden panel back.
source "$(dirname "$0")/lib.sh"

start_huevista
show_colours "other" 100 100 1 200 3060A0
docked() {
    local icon
    icon=$(find_tray_icon) && is_viewable "$icon" && [ "$(parent_of "$icon")" != "$(root_window)" ]
}
expect 10 "the tray icon did not dock" docked
icon=$(find_tray_icon)

step "the minimise glyph hides the panel to the tray"
click_control btnMinimize
expect 5 "the panel is still mapped" is_unmapped "$PANEL"

step "Ctrl+Shift+P with another window focused starts a pick"
timeout 5 xdotool windowactivate --sync "$COLOURS_WINDOW"
xdotool key ctrl+shift+p
wait_for_pick_panel
xdotool mousemove 150 150
expect 5 "the pick did not sample the focused window" swatch_is 3060A0
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone

step "hidden again, a click on the tray icon brings the panel back"
click_control btnMinimize
expect 5 "the panel is still mapped" is_unmapped "$PANEL"
read -r ix iy iw ih _ < <(geometry "$icon")
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
expect 5 "the panel did not come back" is_viewable "$PANEL"
expect 5 "the panel came back unpainted" panel_pixel_is 5 200 "$STRIP_PURPLE"
