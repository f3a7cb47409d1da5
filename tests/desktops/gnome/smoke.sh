#!/usr/bin/env bash
# The program in GNOME on Wayland, as its users start it: on Xwayland, with the screen
# from the Screenshot portal. The panel maps where it asks, at its size, above other
# windows; a pick over the shell's background (a native surface, in no X window, so only
# the portal's picture holds it) shows the exact colour and the HTML field copies it.
source "$(dirname "$0")/lib.sh"

[[ "$BACKGROUND" =~ ^[0-9A-F]{6}$ ]] || fail "the session names no background colour"
# Away from the panel, its place during a pick and the top bar.
readonly SAMPLE_X=$((SCREEN_WIDTH / 5)) SAMPLE_Y=$((SCREEN_HEIGHT * 3 / 4))

start_huevista

step "mutter maps the panel where it asked, at its size, above other windows"
expect 5 "mutter shows the panel as '$(mutter_window "$PANEL_TITLE" || true)'" \
    mutter_window_is "$PANEL_TITLE" "$PANEL_X $PANEL_Y $PANEL_WIDTH $PANEL_HEIGHT above focus x11"
has_geometry "$PANEL" "$PANEL_X $PANEL_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable" ||
    fail "Xwayland has the panel at '$(geometry "$PANEL" || true)'"
expect 5 "the screen does not show the panel's strip" \
    screen_pixel_is $((PANEL_X + $(px 5))) $((PANEL_Y + $(px 200))) "$STRIP_PURPLE"
screen_pixel_is "$SAMPLE_X" "$SAMPLE_Y" "$BACKGROUND" ||
    fail "the screen shows $(screen_pixel "$SAMPLE_X" "$SAMPLE_Y") at ($SAMPLE_X, $SAMPLE_Y)"
# Otherwise the sample below would prove nothing: neither the swatch nor Xwayland's root
# window (which holds only X windows' pixels) may show the colour.
swatch_is "$BACKGROUND" && fail "the swatch shows $BACKGROUND before any pick"
# (Rootless Xwayland refuses to read its root window at all.)
if root=$("$E2E_TOOLS/root_pixels" "$SAMPLE_X" "$SAMPLE_Y" 2>/dev/null) && [ "$root" = "$BACKGROUND" ]; then
    fail "Xwayland's root window holds the background: a pick need not use the portal"
fi

step "start a pick: the portal's picture comes in and the overlay covers the screen"
click_control btnPickColor
wait_for_pick_panel

step "a sample over the background"
pointer_to "$SAMPLE_X" "$SAMPLE_Y"
expect 5 "sampled $(swatch_pixel || true) at ($SAMPLE_X, $SAMPLE_Y)" swatch_is "$BACKGROUND"
# The lens's middle, at (28 + 70, 5 + 70), off its cross.
expect 5 "the lens shows $(window_pixel "$PANEL" "$(px 68)" "$(px 45)" || true)" \
    panel_pixel_is "$(px 68)" "$(px 45)" "$BACKGROUND"

step "a click ends the pick"
click_here
expect 5 "the overlay did not go away" overlay_gone
swatch_is "$BACKGROUND" || fail "the click changed the sample to $(swatch_pixel || true)"
read -r panel_x panel_y _ < <(geometry "$PANEL") || fail "the panel is gone"
expect 5 "the screen does not show the panel after the pick" \
    screen_pixel_is $((panel_x + $(px 5))) $((panel_y + $(px 200))) "$STRIP_PURPLE"

step "the HTML field copies the colour"
copy_field edHTML "#$BACKGROUND"
