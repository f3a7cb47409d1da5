#!/usr/bin/env bash
# A pick over known colours: the desktop's colour and a window of colour blocks. The
# panel steps aside before the capture, the samples come from the frozen snapshot (the
# desktop changing underneath does not show), the lens magnifies the snapshot, and the
# nine fields read the sampled colour.
source "$(dirname "$0")/lib.sh"

readonly DESKTOP=123456 CHANGED=FF0000 ORANGE=FF8000 TEAL=00C0C0
set_desktop_colour "$DESKTOP"
show_colours "blocks" 700 80 2 60 "$ORANGE" "$TEAL"
read -r blocks_x blocks_y _ < <(geometry "$COLOURS_WINDOW")
start_huevista

step "start a pick"
click_control btnPickColor
wait_for_pick_panel

step "the panel's old place shows the desktop: it hid before the capture"
xdotool mousemove $((PANEL_X + 5)) $((PANEL_Y + 200))
expect 5 "sampled $(swatch_pixel || true) where the panel was" swatch_is "$DESKTOP"

step "samples over the blocks"
xdotool mousemove $((blocks_x + 30)) $((blocks_y + 30))
expect 5 "the orange block sampled as $(swatch_pixel || true)" swatch_is "$ORANGE"
xdotool mousemove $((blocks_x + 90)) $((blocks_y + 30))
expect 5 "the teal block sampled as $(swatch_pixel || true)" swatch_is "$TEAL"

step "the lens magnifies the snapshot twice"
# Ten pixels left of the teal block, in the orange one: the lens (2x, centred on the
# sample at lens (70, 70)) shows the teal block from lens x 70 + 2 * 10 on and the
# orange before it. The blocks' edge, unlike a window's, is the same under every window
# manager.
xdotool mousemove $((blocks_x + 50)) $((blocks_y + 30))
expect 5 "the lens does not show the orange block left of the edge" \
    panel_pixel_is $((28 + 70 + 16)) $((5 + 70 + 20)) "$ORANGE"
expect 5 "the lens does not show the teal block right of the edge" \
    panel_pixel_is $((28 + 70 + 22)) $((5 + 70 + 20)) "$TEAL"

step "the desktop changes during the pick; samples still come from the snapshot"
set_desktop_colour "$CHANGED"
xdotool mousemove $((blocks_x + 30)) $((blocks_y + 30))
expect 5 "the orange block sampled as $(swatch_pixel || true)" swatch_is "$ORANGE"
xdotool mousemove 100 700
expect 5 "the changed desktop sampled as $(swatch_pixel || true)" \
    swatch_is "$DESKTOP"
panel_pixel_is 68 100 "$DESKTOP" || fail "the lens shows $(window_pixel "$PANEL" 68 100)"

step "a click ends the pick"
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone
expect 5 "the desktop's new colour is not on the screen" screen_pixel_is 100 700 "$CHANGED"
swatch_is "$DESKTOP" || fail "the click changed the sample"

step "the nine fields read RGB(18, 52, 86)"
for field in "edRed 18" "edGreen 52" "edBlue 86" "edDelphi \$00563412" "edC 0x563412" \
    "edHTML #123456" "edH 58" "edS 65" "edL 20"; do
    copy_field ${field% *} "${field#* }"
done
