#!/usr/bin/env bash
# The program on a wlroots compositor as users run it (sway 1.10 or labwc 0.8, Debian 13),
# in scripts/wlroots-session.sh: with nothing asked for it chooses its native Wayland
# backend; the panel is a layer surface of 172 x 434 at its position, read back from the
# compositor's own picture of the output; a pick over swaybg's colour moves it to the lower
# right, reads the exact colour and the HTML field copies its text to the Wayland
# clipboard.
# Input goes through wlroots' virtual pointer (tests/wayland/virtual_pointer), as the seat
# has no devices. Keys are left out: both compositors take the keyboard from a layer
# surface that is not exclusive whenever they arrange the layers again.
source "$(dirname "$0")/../../wayland/native_lib.sh"

readonly BLUE=3A7BD5
[ "$BACKGROUND" = "$BLUE" ] || fail "the session paints the output $BACKGROUND, not $BLUE"
readonly PICKED_X=$((OUT_WIDTH - $(px 172) - 60)) PICKED_Y=$((OUT_HEIGHT - $(px 434) - 60))
SIZE="$(px 172) $(px 434)"
readonly SIZE
echo "on ${HUEVISTA_WLROOTS_COMPOSITOR:-?}: $(${HUEVISTA_WLROOTS_COMPOSITOR:-true} --version 2>&1 | head -n1)"

# The pointer rests here while the cases read the output back: the headless output has no
# cursor plane, so the compositor draws the cursor into the output's pixels, screen copies
# included. It is clear of the panel at its rest position and where a pick puts it.
readonly REST_POINTER_X=$((OUT_WIDTH - 40)) REST_POINTER_Y=40

# shown_box: "X Y WIDTH HEIGHT" of everything the output shows that is not the background,
# but for the cursor's 40 x 40 around the pointer's resting place (its hot spot may lie
# inside its image), from one picture of the whole output (neither compositor tells a
# client where a layer surface is: sway's tree holds windows only).
shown_box() {
    grim -o HEADLESS-1 -t ppm - | python3 -c '
import sys
data = sys.stdin.buffer.read()
header = data.split(b"\n", 3)
width, height = map(int, header[1].split())
pixels = header[3]
background = bytes.fromhex(sys.argv[1])
cursor_x, cursor_y = int(sys.argv[2]), int(sys.argv[3])
row_bytes = width * 3
plain = background * width
left, right, top, bottom = width, -1, height, -1
for y in range(height):
    row = bytearray(pixels[y * row_bytes:(y + 1) * row_bytes])
    if cursor_y - 8 <= y < cursor_y + 32:
        start, end = max(cursor_x - 8, 0), min(cursor_x + 32, width)
        row[start * 3:end * 3] = background * (end - start)
    if row == plain:
        continue
    top, bottom = min(top, y), y
    columns = [x for x in range(width) if row[x * 3:x * 3 + 3] != background]
    left, right = min(left, columns[0]), max(right, columns[-1])
print(left, top, right - left + 1, bottom - top + 1 if bottom >= 0 else 0)
' "$BACKGROUND" "$REST_POINTER_X" "$REST_POINTER_Y"
}
box_is() { [ "$(shown_box)" = "$*" ]; }

# panel_box_at X Y: the output shows the panel, and nothing else, at (X, Y) at its size.
panel_box_at() {
    pointer move "$REST_POINTER_X" "$REST_POINTER_Y"
    poll 5 box_is "$1" "$2" $SIZE
}
expect_panel_box() {
    panel_box_at "$1" "$2" || fail "the output shows the panel at $(shown_box), expected $1 $2 $SIZE"
}
swatch_at() { pixel $(($1 + $(px 100))) $(($2 + $(px 207))); }
swatch_at_is() { [ "$(swatch_at "$1" "$2")" = "$3" ]; }

start_pointer

step "the program chooses the native backend; its panel is a layer surface at its position"
# Started as a user would, nothing asked for (native_lib's start_native asks for Wayland).
env -u HUEVISTA_PLATFORM "$HUEVISTA" >"$E2E_WORK/huevista.log" 2>&1 &
HUEVISTA_PID=$!
E2E_PIDS+=("$HUEVISTA_PID")
expect 10 "the output does not show the panel's strip at ($REST_X, $REST_Y)" strip_at "$REST_X" "$REST_Y"
[ -z "$(windows_named "$PANEL_TITLE")" ] || fail "the program made X windows: it runs on X11"
grep -q /libwayland-client.so "/proc/$HUEVISTA_PID/maps" || fail "the program has no libwayland-client mapped"
expect_panel_box "$REST_X" "$REST_Y"
# Otherwise the sample below would prove nothing.
swatch_at_is "$REST_X" "$REST_Y" "$BLUE" && fail "the swatch shows $BLUE before any pick"

step "a pick: the panel moves to the lower right, above the overlay"
read -r x y < <(panel_control btnPickColor "$REST_X" "$REST_Y")
click_on "$x" "$y"
expect 10 "the output does not show the panel's strip at ($PICKED_X, $PICKED_Y)" \
    strip_at "$PICKED_X" "$PICKED_Y"

step "a sample away from the panel reads swaybg's exact colour"
pointer move 40 40
poll 5 swatch_at_is "$PICKED_X" "$PICKED_Y" "$BLUE" ||
    fail "the swatch shows $(swatch_at "$PICKED_X" "$PICKED_Y"), expected $BLUE"
pointer click

step "the pick has ended: only the panel shows, where the pick left it or at its rest"
# The overlay and its lens are gone.
panel_x=$PICKED_X panel_y=$PICKED_Y
if ! panel_box_at "$panel_x" "$panel_y"; then
    panel_x=$REST_X panel_y=$REST_Y
    expect_panel_box "$panel_x" "$panel_y"
fi
swatch_at_is "$panel_x" "$panel_y" "$BLUE" || fail "the pick's click changed the sample"

step "the HTML field copies #$BLUE to the Wayland clipboard"
read -r x y < <(panel_control edHTML "$panel_x" "$panel_y")
click_on "$x" "$y"
poll 5 wayland_clipboard_is "#$BLUE" ||
    fail "the clipboard holds '$(timeout 2 wl-paste --no-newline 2>/dev/null || true)', expected '#$BLUE'"
