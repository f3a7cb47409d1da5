#!/usr/bin/env bash
# The native Wayland backend with two outputs in headless sway: a second output added while
# the program runs, to the right of the first and painted another colour; a pick covers
# both with the frozen picture (a window opened on the second during the pick does not show
# until the pick ends), and a sample on the second output reads that output's colour.
source "$(dirname "$0")/native_lib.sh"

readonly GREEN=3A7F2C BLUE=2255AA PROBE=D0A020
[ "$BACKGROUND" = "$GREEN" ] || fail "the session paints the output $BACKGROUND, not $GREEN"
((SCALE == 1)) || fail "the case counts on outputs of scale 1"

step "the program runs on one output"
start_native

step "a second output comes to the right of the first"
swaymsg create_output >/dev/null || fail "sway made no second output"
swaymsg output HEADLESS-2 resolution 800x600 position "$OUT_WIDTH" 0 >/dev/null &&
    swaymsg output HEADLESS-2 bg "#$BLUE" solid_color >/dev/null ||
    fail "sway did not place or paint the second output"
expect 10 "the second output does not show $BLUE" pixel_is $((OUT_WIDTH + 400)) 300 "$BLUE"
# The frame of the pointer's moves is the box around both outputs.
start_pointer $((OUT_WIDTH + 800)) "$OUT_HEIGHT"
strip_at "$REST_X" "$REST_Y" || fail "the panel went from its place when the output came"

step "a pick covers both outputs"
readonly PICKED_X=$((OUT_WIDTH - $(px 172) - 60)) PICKED_Y=$((OUT_HEIGHT - $(px 434) - 60))
swatch_is() { pixel_is $((PICKED_X + $(px 100))) $((PICKED_Y + $(px 207))) "$1"; }
read -r x y < <(panel_control btnPickColor "$REST_X" "$REST_Y")
click_on "$x" "$y"
expect 10 "the panel is not at the lower right of the first output ($PICKED_X, $PICKED_Y)" \
    strip_at "$PICKED_X" "$PICKED_Y"

step "a sample on the second output reads its colour, on the first output the first's"
pointer move $((OUT_WIDTH + 400)) 300
expect 5 "the swatch shows $(pixel $((PICKED_X + $(px 100))) $((PICKED_Y + $(px 207)))), not $BLUE" \
    swatch_is "$BLUE"
pointer move 40 40
expect 5 "the swatch does not show $GREEN back on the first output" swatch_is "$GREEN"
pointer move $((OUT_WIDTH + 700)) 500
expect 5 "the swatch does not show $BLUE again" swatch_is "$BLUE"

step "the second output shows the frozen picture: a window opened there waits for the end"
swaymsg focus output HEADLESS-2 >/dev/null
"$E2E_TOOLS/colour_window" "Probe" 0 0 1 200 "$PROBE" &
E2E_PIDS+=($!)
find_probe() { windows_named Probe | head -n1 | grep .; }
probe=$(wait_for_window 10 find_probe) || fail "the probe window did not come"
# Where sway put it: the middle of its area in the layout, once it is visible.
probe_middle() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == "Probe" and node.get("visible"):
        r = node["rect"]
        print(r["x"] + r["width"] // 2, r["y"] + r["height"] // 2)
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)'
}
read -r probe_x probe_y < <(wait_for_window 10 probe_middle) || fail "sway does not show the probe window"
((probe_x > OUT_WIDTH)) || fail "the probe window is at ($probe_x, $probe_y), not on the second output"
expect 5 "the probe window has not drawn itself" window_area_has "$probe" 0 0 10 10 "$PROBE"
pixel_is "$probe_x" "$probe_y" "$BLUE" ||
    fail "during the pick the second output shows $(pixel "$probe_x" "$probe_y"), not the frozen $BLUE"
pointer click
expect 5 "after the pick the second output does not show the probe window" \
    pixel_is "$probe_x" "$probe_y" "$PROBE"

step "a drag on the strip takes the panel onto the second output"
# After the pick the panel is where the pick left it, or back at its rest position.
panel_x=$REST_X panel_y=$REST_Y
if strip_at "$PICKED_X" "$PICKED_Y"; then panel_x=$PICKED_X panel_y=$PICKED_Y; fi
x=$((panel_x + $(px 10))) y=$((panel_y + $(px 300)))
pointer move "$x" "$y"
pointer press
# Right by 400 and up by 200, in eight steps as a hand would.
for i in 1 2 3 4 5 6 7 8; do
    pointer move $((x + 50 * i)) $((y - 25 * i))
done
pointer release
expect 5 "the second output does not show the panel's strip at ($((panel_x + 400)), $((panel_y - 200)))" \
    strip_at $((panel_x + 400)) $((panel_y - 200))
