#!/usr/bin/env bash
# A press on the panel's own surface (the swatch) drags the whole window.
source "$(dirname "$0")/lib.sh"

start_huevista
step "drag from the swatch by (-100, -50)"
drag_window "$PANEL" 100 200 -100 -50
moved="$((PANEL_X - 100)) $((PANEL_Y - 50)) $PANEL_WIDTH $PANEL_HEIGHT IsViewable"
poll 5 has_geometry "$PANEL" "$moved" || fail "after the drag the panel is at '$(geometry "$PANEL")'"
expect 5 "the strip is not painted at the new place" \
    screen_pixel_is $((PANEL_X - 100 + 5)) $((PANEL_Y - 50 + 200)) "$STRIP_PURPLE"

step "a drag from a field does not move it"
drag "$PANEL" 70 240 60 60
sleep 0.2
has_geometry "$PANEL" "$moved" || fail "a drag on a field moved the panel to '$(geometry "$PANEL")'"
