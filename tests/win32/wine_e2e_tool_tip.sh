#!/usr/bin/env bash
# The Windows program's tool tips under Wine: the pointer resting on the close glyph
# brings a pale yellow tip just below it, over the panel, while the panel keeps the
# focus; the pointer leaving the panel takes the tip away.
source "$(dirname "$0")/wine_e2e_lib.sh"

readonly TIP_YELLOW=FFFFE1

pixel_is() { [ "$(screen_pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { ! pixel_is "$@"; }

step "start"
start_huevista
focus=$(xdotool getwindowfocus)

step "the pointer rests on the close glyph"
read -r x y rest < <(geometry "$PANEL")
pointer_x=$((x + $(px 13))) pointer_y=$((y + $(px 15)))
xdotool mousemove --sync "$pointer_x" "$pointer_y"
# The tip's top-left lies 20 pixels below the pointer: a black frame, then the padding.
tip_x=$pointer_x tip_y=$((pointer_y + $(px 20)))
expect 10 "no tip's frame showed below the pointer" pixel_is "$tip_x" "$tip_y" 000000
expect 5 "the tip below the pointer is not pale yellow" \
    pixel_is $((tip_x + 2)) $((tip_y + 2)) "$TIP_YELLOW"
[ "$(xdotool getwindowfocus)" = "$focus" ] || fail "the tip took the focus"

step "the pointer leaves the panel"
xdotool mousemove --sync 100 100
expect 10 "the tip stayed after the pointer left" \
    pixel_is_not $((tip_x + 2)) $((tip_y + 2)) "$TIP_YELLOW"
