#!/usr/bin/env bash
# With Xft.dpi at 144 the panel is drawn at 150 %: 258 x 651 pixels, every control where
# its 96-dpi place scaled by 1.5 puts it. Picks still take screen pixels as they are, so
# a click on a field copies the exact colour under the pointer. Pictures of the panel at
# 144 dpi and of the screen during a pick go to the build folder.
source "$(dirname "$0")/lib.sh"

readonly DESKTOP=2B4C6F PLUM=8E4585 JADE=00A86B
use_dpi 144
xsetroot -solid "#$DESKTOP"
# Blocks of 45 pixels: 30 at 96 dpi, so a sample a little off a block's middle would land
# on its neighbour if the pick scaled the pointer's position.
show_colours "blocks" 700 80 2 45 "$PLUM" "$JADE"
read -r blocks_x blocks_y _ < <(geometry "$COLOURS_WINDOW")

step "the panel at 150 %"
start_huevista
[ "$(geometry "$PANEL")" = "$PANEL_X $PANEL_Y 258 651 IsViewable" ] ||
    fail "at 144 dpi the panel's client window is '$(geometry "$PANEL")'"
# The strip, 26 pixels wide at 96 dpi, is 39 wide.
panel_pixel_is 38 300 "$STRIP_PURPLE" || fail "the strip ends before x 38: $(window_pixel "$PANEL" 38 300)"
panel_pixel_is 39 300 "$STRIP_PURPLE" && fail "the strip reaches x 39"
swatch_is FFFFFF || fail "the swatch is not white at its scaled middle: $(swatch_pixel)"

step "a pick over the plum block"
click_control btnPickColor
wait_for_pick_panel
xdotool mousemove $((blocks_x + 40)) $((blocks_y + 40))
expect 5 "the plum block sampled as $(swatch_pixel || true)" swatch_is "$PLUM"
picture pick >/dev/null || fail "could not save the screen during the pick"
xdotool mousemove $((blocks_x + 50)) $((blocks_y + 4))
expect 5 "the jade block sampled as $(swatch_pixel || true)" swatch_is "$JADE"
xdotool mousemove $((blocks_x + 44)) $((blocks_y + 40))
expect 5 "the plum block's last column sampled as $(swatch_pixel || true)" swatch_is "$PLUM"
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone

step "the fields copy the exact colour"
copy_field edHTML "#8E4585"
copy_field edRed "142"
copy_field edDelphi "\$0085458E"
read -r x y width height _ < <(geometry "$PANEL")
picture panel "$x" "$y" "$width" "$height" >/dev/null || fail "could not save the panel"
