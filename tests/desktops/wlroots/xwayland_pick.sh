#!/usr/bin/env bash
# The program on XWayland in a wlroots session (HUEVISTA_PLATFORM=x11), as it runs where
# layer-shell is missing or the user asks for X11: the compositor places the panel itself;
# a pick takes the screen from the Screenshot portal (xdg-desktop-portal 1.20 with its wlr
# backend), whose picture holds swaybg's colour, which XWayland's root window never does;
# the HTML field copies it to the X clipboard.
# Input goes through wlroots' virtual pointer, so the compositor hands it to XWayland as it
# would a mouse's, not through XTEST.
source "$(dirname "$0")/../../wayland/native_lib.sh"
readonly BLUE=3A7BD5
[ "$BACKGROUND" = "$BLUE" ] || fail "the session paints the output $BACKGROUND, not $BLUE"
[ "$HUEVISTA_PLATFORM" = x11 ] || fail "the case runs the program with HUEVISTA_PLATFORM=$HUEVISTA_PLATFORM"

# click_control_at NAME: a click of the virtual pointer in the middle of one of the panel's
# controls, where the panel is now (X coordinates are the output's at scale 1).
click_control_at() {
    local panel_x panel_y x y
    read -r panel_x panel_y _ < <(geometry "$PANEL") || fail "the panel is gone"
    read -r x y < <(panel_control "$1" "$panel_x" "$panel_y")
    click_on "$x" "$y"
}

start_pointer

step "the panel is an X window the compositor placed, shown on the output"
start_huevista
read -r panel_x panel_y _ < <(geometry "$PANEL")
expect 5 "the output does not show the panel's strip at ($panel_x, $panel_y)" \
    strip_at "$panel_x" "$panel_y"
swatch_is "$BLUE" && fail "the swatch shows $BLUE before any pick"

step "a pick: the portal's picture comes in and the overlay covers the screen"
click_control_at btnPickColor
wait_for_pick_panel

step "a sample away from the panel reads swaybg's exact colour"
read -r x y < <(away_from_panel)
pointer move "$x" "$y"
poll 5 swatch_is "$BLUE" || fail "sampled $(swatch_pixel || true) at ($x, $y), expected $BLUE"
pointer click
expect 5 "the overlay did not go away" overlay_gone
swatch_is "$BLUE" || fail "the click changed the sample to $(swatch_pixel || true)"

step "the HTML field copies #$BLUE to the X clipboard"
click_control_at edHTML
poll 5 clipboard_is "#$BLUE" || fail "edHTML copied '$(clipboard_text || true)', expected '#$BLUE'"
