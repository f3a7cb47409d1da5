#!/usr/bin/env bash
# Hidden to the tray, the program still answers its hot key: Ctrl+Shift+P pressed while
# another window has the focus starts a pick with the panel at the lower right. During a
# pick the tray stays above the overlay, as the taskbar does on Windows, and its icon
# takes clicks. A click on the docked tray icon brings the hidden panel back, where it
# was, every time.
source "$(dirname "$0")/lib.sh"

start_huevista
show_colours "other" 100 100 1 200 3060A0
icon=$(wait_for_window 10 docked_tray_icon) || fail "the tray icon did not dock"

# click_tray_icon: a left click in the middle of the docked icon.
click_tray_icon() {
    local ix iy iw ih
    read -r ix iy iw ih _ < <(geometry "$icon")
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
}

step "the minimise glyph hides the panel to the tray"
click_control btnMinimize
expect 5 "the panel is still mapped" is_unmapped "$PANEL"

step "Ctrl+Shift+P with another window focused starts a pick"
activate_window "$COLOURS_WINDOW"
xdotool key ctrl+shift+p
wait_for_pick_panel
xdotool mousemove 150 150
expect 5 "the pick did not sample the focused window" swatch_is 3060A0

step "during the pick the tray lies above the overlay and its icon takes clicks"
tray=$(top_level_of "$icon")
overlay=$(find_overlay)
expect 5 "the tray is below the overlay" stacked_above "$tray" "$overlay"
expect 5 "the panel is below the overlay" stacked_above "$(top_level_of "$PANEL")" "$overlay"
# Hidden during the pick, the panel comes back only by a click that reaches the icon; a
# click that reached the overlay would end the pick instead.
click_control btnMinimize
expect 5 "the panel is still mapped" is_unmapped "$PANEL"
click_tray_icon
expect 5 "the click on the tray icon did not bring the panel back" is_viewable "$PANEL"
overlay_shown || fail "the click on the tray icon ended the pick"
xdotool mousemove 150 150 click 1
expect 5 "the overlay did not go away" overlay_gone

step "hidden again, a click on the tray icon brings the panel back where it was"
for round in 1 2; do
    click_control btnMinimize
    expect 5 "the panel is still mapped" is_unmapped "$PANEL"
    click_tray_icon
    expect 5 "the panel did not come back" is_viewable "$PANEL"
    poll 5 has_geometry "$PANEL" "$PICK_X $PICK_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable" ||
        fail "back from the tray ($round) the panel is at '$(geometry "$PANEL")'"
    expect 5 "the panel came back unpainted" panel_pixel_is 5 200 "$STRIP_PURPLE"
done
