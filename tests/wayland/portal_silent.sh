#!/usr/bin/env bash
# A screenshot portal that never answers, or says no, ends the pick cleanly: within 15 s
# no overlay is left, the panel is back and the program is alive; it withdraws the
# request it gave up on, and the pick button works again with a portal that answers.
# One session of the program per way the stand-in portal fails:
#   the Screenshot call returns its request, but no Response ever comes
#   the Screenshot call itself never returns
#   no call on the portal ever returns, not even the Properties the program asks first
#   the user refuses (response 1)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/services.sh"

# OPTIONS | the portal's record of the pick asking it | its record of the program giving up
# (none when it need not) | the colour the second pick's portal shows (one per row, so no
# stale clipboard passes). Records are fake_portal.py's events, as glob patterns a field
# each.
readonly FAILURES=(
    "--screenshot silent | screenshot * * * * | request-closed */request/* | C01020"
    "--silent-calls Screenshot | unanswered Screenshot | request-close-unknown */request/* | 20C010"
    "--silent-calls | unanswered Get org.freedesktop.portal.Screenshot version | | 1020C0"
    "--screenshot refuse | screenshot * * * * | | C0C020"
)

pick_ended() {
    is_viewable "$PANEL" && overlay_gone &&
        panel_pixel_is "$(px 5)" "$(px 200)" "$STRIP_PURPLE"
}

# A click on the pick button whose capture fails ends the pick within 15 s, for good.
failed_pick_ends() {
    click_control btnPickColor
    local started
    started=$(now_us)
    poll 5 portal_saw "${asked[@]}" ||
        fail "the pick did not turn to the portal; it saw:"$'\n'"$(portal_events)"
    expect 15 "the pick did not end within 15 s" pick_ended
    echo "the pick ended after $((($(now_us) - started) / 1000)) ms"
    [ ${#given_up[@]} -eq 0 ] || portal_saw "${given_up[@]}" ||
        fail "the program did not withdraw its request; the portal saw:"$'\n'"$(portal_events)"
    poll 1 overlay_shown && fail "the overlay showed after the pick had ended"
    huevista_ended && fail "the program ended"
    return 0
}

# With a portal that answers, the pick button starts a pick that samples its picture.
pick_button_picks() {
    stop_portal
    start_portal --screenshot "$colour"
    click_control btnPickColor
    wait_for_pick_panel
    # shellcheck disable=SC2046
    xdotool mousemove $(away_from_panel)
    expect 5 "the swatch shows $(swatch_pixel || true), expected $colour" swatch_is "$colour"
    xdotool click 1
    expect 5 "the overlay did not go away" overlay_gone
    copy_field edHTML "#$colour"
}

for row in "${FAILURES[@]}"; do
    IFS='|' read -r options asked given_up colour <<<"$row"
    read -r -a asked <<<"$asked"
    read -r -a given_up <<<"$given_up"
    options=${options% } colour=${colour// /}
    step "a portal started with $options"
    # shellcheck disable=SC2086 # the options are words
    start_portal $options
    start_huevista
    step "the pick ends cleanly"
    failed_pick_ends
    step "with a portal that answers, the pick button picks again"
    pick_button_picks
    click_control btnClose
    expect_clean_exit 5
    stop_portal
done
