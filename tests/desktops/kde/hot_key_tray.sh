#!/usr/bin/env bash
# The desktop's own services in a KDE Plasma session: the hot key through the
# GlobalShortcuts portal (xdg-desktop-portal-kde binds it in KWin's shortcut daemon) and
# the tray icon as a StatusNotifierItem that kded6's watcher lists. Ctrl+Shift+P, typed on
# KWin's fake keyboard while the panel is hidden to the tray and another window has the
# focus, starts a pick; the item's Activate, as a click in Plasma's tray, brings the panel
# back.
source "$(dirname "$0")/lib.sh"

readonly BLUE=3A7BD5 CTRL_SHIFT_P=100663376

show_colours "kde-blue" 100 100 1 200 "$BLUE"
read -r _ _ blue_width blue_height _ < <(geometry "$COLOURS_WINDOW")
start_huevista

step "the portal binds Ctrl+Shift+P in KWin's shortcut daemon, and the box shows its tick"
expect 10 "KWin's shortcut daemon holds no 'pick' on Ctrl+Shift+P" \
    kglobalaccel_binds pick "$CTRL_SHIFT_P"
expect 5 "the box shows no tick though the desktop bound the key" tick_shown

step "kded6's watcher lists the tray icon"
expect 10 "the watcher lists '$(watcher_items | xargs)', not the program's item" \
    watcher_lists "$(item_name)/StatusNotifierItem"

step "hidden to the tray, with another window focused, the panel picks on Ctrl+Shift+P"
click_control btnMinimize
expect 5 "the minimise glyph did not hide the panel" is_unmapped "$PANEL"
click_at "$COLOURS_WINDOW" 10 10
expect 5 "the blue window did not take the focus" is_active "$COLOURS_WINDOW"
send_input key ctrl+shift+p
wait_for_pick_panel
move_to "$COLOURS_WINDOW" $((blue_width / 2)) $((blue_height / 2))
expect 5 "sampled $(swatch_pixel || true) over the blue window" swatch_is "$BLUE"
click
expect 5 "the overlay did not go away" overlay_gone

step "hidden again, the panel comes back with a click on the tray icon"
click_control btnMinimize
expect 5 "the minimise glyph did not hide the panel" is_unmapped "$PANEL"
gdbus call --session --dest "$(item_name)" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null ||
    fail "the item did not answer Activate"
expect 5 "Activate did not bring the panel back" is_viewable "$PANEL"
expect 5 "the panel came back unpainted" panel_pixel_is "$(px 5)" "$(px 200)" "$STRIP_PURPLE"
