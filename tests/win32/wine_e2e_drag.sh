# A press on the panel's own surface (the purple strip) drags the panel; afterwards the
# program knows where it is: a click on '?' still lands on the button.
source "$(dirname "$0")/wine_e2e_lib.sh"

step "start"
start_huevista

step "drag the strip by (50, 30)"
drag_window "$PANEL" 13 200 50 30
poll 10 placed_at "$PANEL" "430 203 172 434" ||
    fail "the panel is at $(geometry "$PANEL"), not at 430 203"

step "the buttons answer where the panel is now"
click_at "$PANEL" 13 67
expect 10 "a click on '?' after the drag did not open About" about_shown
