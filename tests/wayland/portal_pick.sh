#!/usr/bin/env bash
# A pick in a Wayland session through the real screenshot portal (xdg-desktop-portal with
# its wlr backend). The output's colour is painted by swaybg, a native Wayland client, so
# XWayland's root window never holds it: the program can only have it from the portal's
# picture. The panel steps aside before the capture, the swatch and the lens show the
# exact colour, and the HTML field copies it.
source "$(dirname "$0")/lib.sh"

readonly GREEN=3A7F2C
[ "$BACKGROUND" = "$GREEN" ] || fail "the session paints the output $BACKGROUND, not $GREEN"

start_huevista
read -r panel_x panel_y _ < <(geometry "$PANEL")
strip_x=$((panel_x + $(px 5))) strip_y=$((panel_y + $(px 200)))
read -r sample_x sample_y < <(away_from_panel)

step "sway shows the panel over swaybg's colour"
expect 5 "the output does not show the panel's strip" screen_pixel_is "$strip_x" "$strip_y" "$STRIP_PURPLE"
screen_pixel_is "$sample_x" "$sample_y" "$GREEN" ||
    fail "the output shows $(screen_pixel "$sample_x" "$sample_y") at ($sample_x, $sample_y)"
# Otherwise the samples below would prove nothing.
swatch_is "$GREEN" && fail "the swatch shows $GREEN before any pick"

step "start a pick: the portal's picture comes in and the overlay covers the screen"
click_control btnPickColor
wait_for_pick_panel

step "beside the panel, the lens shows the desktop where the panel is: it hid before the capture"
# sway keeps the panel where it was, under the overlay, so the pointer stays off it: ten
# pixels to its left, the lens (2x, its middle at (98, 75)) would show the panel's strip
# from 20 lens pixels right of its middle on, had the capture caught the panel.
xdotool mousemove $((panel_x - 10)) "$strip_y"
expect 5 "sampled $(swatch_pixel || true) beside the panel" swatch_is "$GREEN"
for point in "138 55" "138 95"; do
    read -r x y <<<"$point"
    poll 5 panel_pixel_is "$(px "$x")" "$(px "$y")" "$GREEN" ||
        fail "the lens shows $(window_pixel "$PANEL" "$(px "$x")" "$(px "$y")") at ($x, $y)"
done

step "a sample away from the panel, and the lens around it"
xdotool mousemove "$sample_x" "$sample_y"
expect 5 "sampled $(swatch_pixel || true) at ($sample_x, $sample_y)" swatch_is "$GREEN"
# Four points of the lens off its cross, around its middle at (28 + 70, 5 + 70).
for point in "68 45" "128 45" "68 105" "128 105"; do
    read -r x y <<<"$point"
    poll 5 panel_pixel_is "$(px "$x")" "$(px "$y")" "$GREEN" ||
        fail "the lens shows $(window_pixel "$PANEL" "$(px "$x")" "$(px "$y")") at ($x, $y)"
done

step "a click ends the pick"
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone
swatch_is "$GREEN" || fail "the click changed the sample to $(swatch_pixel || true)"
read -r panel_x panel_y _ < <(geometry "$PANEL")
expect 5 "the output does not show the panel after the pick" \
    screen_pixel_is $((panel_x + $(px 5))) $((panel_y + $(px 200))) "$STRIP_PURPLE"

step "the HTML field copies the colour"
copy_field edHTML "#$GREEN"
