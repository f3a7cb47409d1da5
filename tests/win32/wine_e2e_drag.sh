# A press on the panel's own surface (the purple strip) drags the panel; afterwards the
# program knows where it is: a click on '?' still lands on the button.
source "$(dirname "$0")/wine_e2e_lib.sh"

step "start"
start_huevista

step "drag the strip by (50, 30)"
read -r x y rest < <(geometry "$PANEL")
x=$((x + 13))
y=$((y + 200))
xdotool mousemove --sync "$x" "$y" mousedown 1
for i in 1 2 3 4; do
    xdotool mousemove --sync $((x + 50 * i / 4)) $((y + 30 * i / 4))
done
xdotool mouseup 1
poll 10 placed_at "$PANEL" "430 203 172 434" ||
    fail "the panel is at $(geometry "$PANEL"), not at 430 203"

step "the buttons answer where the panel is now"
click_at "$PANEL" 13 67
expect 10 "a click on '?' after the drag did not open About" is_viewable "$ABOUT"
