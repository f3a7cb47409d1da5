#!/usr/bin/env bash
# The program on the native Wayland backend (HUEVISTA_PLATFORM=wayland) in headless sway:
# the panel is a layer surface at the program's position, a pick copies the output and
# reads swaybg's exact colour from it while the panel stays above the overlay, the HTML
# field copies the colour to the Wayland clipboard, a drag on the strip moves the panel, and
# `huevista --pick` (what a key bound in sway runs) starts a pick in the running program.
# The seat has no pointer of its own: the case drives a virtual pointer (virtual_pointer).
source "$(dirname "$0")/native_lib.sh"

readonly GREEN=3A7F2C
[ "$BACKGROUND" = "$GREEN" ] || fail "the session paints the output $BACKGROUND, not $GREEN"
readonly PICKED_X=$((OUT_WIDTH - $(px 172) - 60)) PICKED_Y=$((OUT_HEIGHT - $(px 434) - 60))
start_pointer

# --- The case ------------------------------------------------------------------------------

step "the panel is a layer surface at the program's position"
start_native

step "a pick: the panel moves to the lower right, above the overlay"
read -r x y < <(panel_control btnPickColor "$REST_X" "$REST_Y")
click_on "$x" "$y"
expect 10 "the output does not show the panel's strip at ($PICKED_X, $PICKED_Y)" \
    pixel_is $((PICKED_X + $(px 5))) $((PICKED_Y + $(px 200))) "$STRIP_PURPLE"

step "a sample away from the panel reads swaybg's colour"
pointer move 40 40
expect 5 "the swatch shows $(pixel $((PICKED_X + $(px 100))) $((PICKED_Y + $(px 207))))" \
    pixel_is $((PICKED_X + $(px 100))) $((PICKED_Y + $(px 207))) "$GREEN"
pointer click

step "the HTML field copies the colour to the Wayland clipboard"
# After the pick the panel is where the pick left it, or back at its rest position.
panel_x=$REST_X panel_y=$REST_Y
if pixel_is $((PICKED_X + $(px 5))) $((PICKED_Y + $(px 200))) "$STRIP_PURPLE"; then
    panel_x=$PICKED_X panel_y=$PICKED_Y
fi
read -r x y < <(panel_control edHTML "$panel_x" "$panel_y")
click_on "$x" "$y"
poll 5 wayland_clipboard_is "#$GREEN" ||
    fail "the clipboard holds '$(timeout 2 wl-paste --no-newline 2>/dev/null || true)', expected '#$GREEN'"

step "a drag on the strip moves the panel with the pointer"
# Up and to the left by (-100, -40), in four steps as a hand would.
x=$((panel_x + $(px 10))) y=$((panel_y + $(px 300)))
pointer move "$x" "$y"
pointer press
for i in 1 2 3 4; do
    pointer move $((x - 25 * i)) $((y - 10 * i))
done
pointer release
expect 5 "the output does not show the panel's strip at ($((panel_x - 100)), $((panel_y - 40)))" \
    pixel_is $((panel_x - 100 + $(px 5))) $((panel_y - 40 + $(px 200))) "$STRIP_PURPLE"

step "the command a key of the compositor's runs hands a pick to the program"
# Sway has no keys for programs: users bind one to `huevista --pick`.
HUEVISTA_PLATFORM=wayland timeout 5 "$HUEVISTA" --pick || fail "huevista --pick did not end with success"
expect 10 "no pick: the output does not show the panel's strip at ($PICKED_X, $PICKED_Y)" \
    pixel_is $((PICKED_X + $(px 5))) $((PICKED_Y + $(px 200))) "$STRIP_PURPLE"
pointer move 40 40
pointer click
