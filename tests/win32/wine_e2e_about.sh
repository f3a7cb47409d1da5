# The '?' button opens the About window in front of the panel; Esc closes it.
source "$(dirname "$0")/wine_e2e_lib.sh"

step "start"
start_huevista

step "open About"
click_at "$PANEL" 13 67
expect 10 "the About window did not open" about_shown

step "Esc closes it"
xdotool key --clearmodifiers Escape
expect 10 "Esc did not close the About window" about_hidden
is_viewable "$PANEL" || fail "the panel went away with the About window"
