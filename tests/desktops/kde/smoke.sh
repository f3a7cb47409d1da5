#!/usr/bin/env bash
# The program in a KDE Plasma session, on Xwayland: KWin maps the panel where it asks to be
# and keeps it above; a pick through the pick button takes the screen from the Screenshot
# portal (xdg-desktop-portal-kde, which asks org.kde.KWin.ScreenShot2), and a sample of an
# X window of a known colour copies its exact HTML text; a drag from the swatch moves the
# panel, as KWin lets it place itself. All input through KWin's fake input device.
source "$(dirname "$0")/lib.sh"

readonly BLUE=3A7BD5 EMPTY_DESKTOP=000000
step "the portal's screenshots come from ScreenShot2 served by ${HUEVISTA_KDE_SCREENSHOT2:-?}"

# A window of one colour left of the panel's rest place and above its place during a pick.
show_colours "kde-blue" 100 100 1 200 "$BLUE"
read -r blue_x blue_y blue_width blue_height _ < <(geometry "$COLOURS_WINDOW")
start_huevista

step "KWin maps the panel at its own place and size, and keeps it above"
poll 5 has_geometry "$PANEL" "$PANEL_X $PANEL_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable" ||
    fail "the panel is at '$(geometry "$PANEL" || true)'"
expect 5 "KWin has not put the panel above: _NET_WM_STATE is '$(wm_state "$PANEL" | xargs)'" \
    has_wm_state "$PANEL" _NET_WM_STATE_ABOVE
# Otherwise the sample below would prove nothing.
swatch_is "$BLUE" && fail "the swatch shows $BLUE before any pick"

step "a click on the pick button: the portal's picture comes in and the overlay covers the screen"
click_control btnPickColor
wait_for_pick_panel

step "a sample over the blue window"
move_to "$COLOURS_WINDOW" $((blue_width / 2)) $((blue_height / 2))
expect 5 "sampled $(swatch_pixel || true) over the window at ($blue_x, $blue_y)" swatch_is "$BLUE"

step "the panel's old place shows the empty desktop: the panel hid before the capture"
# KWin alone, without Plasma's shell, draws no wallpaper: the desktop is black.
pointer_to $((PANEL_X + $(px 5))) $((PANEL_Y + $(px 200)))
expect 5 "sampled $(swatch_pixel || true) where the panel was" swatch_is "$EMPTY_DESKTOP"
move_to "$COLOURS_WINDOW" $((blue_width / 2)) $((blue_height / 2))
expect 5 "sampled $(swatch_pixel || true) over the window again" swatch_is "$BLUE"

step "a click ends the pick"
click
expect 5 "the overlay did not go away" overlay_gone
is_viewable "$PANEL" || fail "after the pick the panel is at '$(geometry "$PANEL" || true)'"
swatch_is "$BLUE" || fail "the click changed the sample to $(swatch_pixel || true)"

if [ -n "${HUEVISTA_KDE_SCREENSHOT2_LOG:-}" ]; then
    grep -q "^Capture" "$HUEVISTA_KDE_SCREENSHOT2_LOG" ||
        fail "the portal never asked ScreenShot2 for the screen"
fi

step "the HTML field copies the colour, which Wayland programs can paste too"
copy_field edHTML "#$BLUE"
# KWin hands the X clipboard to Wayland clients; wl-paste reads it through data control.
poll 5 wayland_clipboard_is "#$BLUE" ||
    fail "Wayland programs paste '$(wayland_clipboard_text || true)', expected '#$BLUE'"

step "a drag from the swatch by (-100, -50) moves the panel"
read -r panel_x panel_y _ < <(geometry "$PANEL")
drag_window "$PANEL" "$(px 100)" "$(px 200)" -100 -50
moved="$((panel_x - 100)) $((panel_y - 50)) $PANEL_WIDTH $PANEL_HEIGHT IsViewable"
poll 5 has_geometry "$PANEL" "$moved" || fail "after the drag the panel is at '$(geometry "$PANEL")'"
