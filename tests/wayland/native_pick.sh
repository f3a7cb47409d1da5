#!/usr/bin/env bash
# The program on the native Wayland backend (HUEVISTA_PLATFORM=wayland) in headless sway:
# the panel is a layer surface at the program's position, a pick copies the output and
# reads swaybg's exact colour from it while the panel stays above the overlay, the HTML
# field copies the colour to the Wayland clipboard, a drag on the strip moves the panel, and
# `huevista --pick` (what a key bound in sway runs) starts a pick in the running program.
# The seat has no pointer of its own: the case drives a virtual pointer (virtual_pointer).
source "$(dirname "$0")/lib.sh"

readonly GREEN=3A7F2C
[ "$BACKGROUND" = "$GREEN" ] || fail "the session paints the output $BACKGROUND, not $GREEN"

# --- The output's scale --------------------------------------------------------------------

# NATIVE_SCALE (1 unless the case sets it) is the output's integer scale: the program then
# counts physical pixels and draws at 96 dpi times it.
readonly SCALE=${NATIVE_SCALE:-1}
if ((SCALE > 1)); then
    swaymsg output HEADLESS-1 scale "$SCALE" >/dev/null || fail "sway did not take scale $SCALE"
fi
# The output in physical pixels, from the header of grim's picture.
read -r OUT_WIDTH OUT_HEIGHT < <(grim -t ppm - | head -c 32 | sed -n 2p)
E2E_DPI=$((96 * SCALE))
# A layer surface lies at whole logical units: the rest position rounds down to them. A pick
# puts the panel 60 pixels in from the lower right.
readonly REST_X=$((PANEL_X / SCALE * SCALE)) REST_Y=$((PANEL_Y / SCALE * SCALE))
readonly PICKED_X=$((OUT_WIDTH - $(px 172) - 60)) PICKED_Y=$((OUT_HEIGHT - $(px 434) - 60))

# pixel_is X Y RRGGBB: the output shows RRGGBB at physical (X, Y). grim's regions are
# logical; a pixel of one holds SCALE x SCALE physical ones, all alike where this looks.
pixel_is() { screen_pixel_is $(($1 / SCALE)) $(($2 / SCALE)) "$3"; }
pixel() { screen_pixel $(($1 / SCALE)) $(($2 / SCALE)); }

# --- The pointer ---------------------------------------------------------------------------

mkfifo "$E2E_WORK/pointer-in" "$E2E_WORK/pointer-out"
# The FIFOs are opened in the background process: opening one blocks until the other end is.
"$WAYLAND_TOOLS/virtual_pointer" "$OUT_WIDTH" "$OUT_HEIGHT" \
    <"$E2E_WORK/pointer-in" >"$E2E_WORK/pointer-out" &
E2E_PIDS+=($!)
exec 7>"$E2E_WORK/pointer-in" 8<"$E2E_WORK/pointer-out"
read -r -t 10 answer <&8 && [ "$answer" = ready ] || fail "the virtual pointer did not start"

# pointer COMMAND...: moves or clicks, and waits until the compositor has handled it.
pointer() {
    echo "$*" >&7
    read -r -t 5 answer <&8 && [ "$answer" = ok ] || fail "the virtual pointer did not do '$*'"
}

# click_on X Y: a click at (X, Y) of the output.
click_on() {
    pointer move "$1" "$2"
    pointer click
}

# panel_control NAME X Y: the middle of a control of the panel whose top-left is (X, Y).
panel_control() {
    local left top width height
    read -r left top width height < <(control_rect "$1")
    echo $(($2 + left + width / 2)) $(($3 + top + height / 2))
}

wayland_clipboard_is() { [ "$(timeout 2 wl-paste --no-newline 2>/dev/null)" = "$1" ]; }

# --- The case ------------------------------------------------------------------------------

step "the panel is a layer surface at the program's position"
HUEVISTA_PLATFORM=wayland "$HUEVISTA" >"$E2E_WORK/huevista.log" 2>&1 &
HUEVISTA_PID=$!
E2E_PIDS+=("$HUEVISTA_PID")
expect 10 "the output does not show the panel's strip at ($REST_X, $REST_Y)" \
    pixel_is $((REST_X + $(px 5))) $((REST_Y + $(px 200))) "$STRIP_PURPLE"
# A native client: XWayland has no window of the program.
[ -z "$(windows_named "$PANEL_TITLE")" ] || fail "the program made X windows: it runs on X11"
grep -q "using X11" "$E2E_WORK/huevista.log" && fail "the program fell back to X11"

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
