#!/usr/bin/env bash
# The hot key through the desktop's GlobalShortcuts portal, played by the test's stand-in,
# one session of the program per way the desktop answers:
#   bind    the program asks for "pick" on Ctrl+Shift+P, the box shows its tick and the
#           desktop's press starts a pick from the portal's screenshot, also while the
#           panel is hidden to the tray (a StatusNotifierItem); cleared, the box
#           closes the session and a late press does nothing; checked, it binds again.
#           The About window's links open through the OpenURI portal.
#   refuse  the box stays clear, and stays clear when checked again
#   omit    the same when the desktop answers yes but leaves "pick" out of what it bound
#   absent  no GlobalShortcuts: the box holds the X grab, which works while the panel has
#           the focus
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/services.sh"

# The stand-in's picture of the screen is all this colour.
readonly CAPTURED=3060A0

no_tick() { ! tick_shown; }
box_painted() { control_has cbHotKeyBox 1C5180; }
hot_frame_shown() { control_has cbHotKeyBox FFC73C; }
hot_frame_gone() { ! hot_frame_shown && box_painted; }

# Clicks the box and waits until the program has handled the click: its hot-tracking frame
# shows, and goes once the pointer has left (events are handled in order).
click_box() {
    click_control cbHotKey
    expect 5 "the box does not hot-track" hot_frame_shown
    move_to "$PANEL" "$(px 100)" "$(px 200)"
    expect 10 "the box still hot-tracks" hot_frame_gone
}

bind_requests() { portal_events | grep -c $'^bind\t' || true; }
more_binds_than() { [ "$(bind_requests)" -gt "$1" ]; }

# The program's session and unique bus name, from the portal's record of the last bind.
bound_session() { portal_field 2 bind '*' pick '*' '*'; }
session_owner() { portal_field 2 create-session '*' "$1"; }

# A press sent to a closed session, which the program must ignore. Once the program has
# answered a ping sent after it, the press has been handled; a pick would show at once.
late_press_ignored() {
    portal_activate_session "$1" pick
    bus_ping "$2" || fail "the program does not answer on the bus"
    poll 2 overlay_shown && fail "a press of the closed session started a pick"
    return 0
}

# open_link NAME LEFT TOP WIDTH HEIGHT URL: clicks a link of the About window (its 96-dpi
# client rectangle) and expects the portal to have been asked to open URL, and the link to
# show as visited.
open_link() {
    local name=$1 left top width height url=$6
    left=$(px "$2") top=$(px "$3") width=$(px "$4") height=$(px "$5")
    click_at "$ABOUT" $((left + width / 2)) $((top + height / 2))
    expect 5 "the portal was not asked to open $url" portal_saw open-uri "$SENDER" "$url" ''
    expect 5 "$name does not show as visited" \
        window_area_has "$ABOUT" "$left" "$top" "$width" "$height" 800080
}

find_about() { windows_named "$ABOUT_TITLE" | head -n1 | grep .; }

about_links_open_through_portal() {
    click_control btnHelp
    ABOUT=$(wait_for_window 5 find_about) || fail "no About window"
    expect 5 "the About window is not shown" is_viewable "$ABOUT"
    expect 5 "the About window's strip is not painted" \
        window_pixel_is "$ABOUT" "$(px 10)" "$(px 50)" "$STRIP_PURPLE"
    open_link "the web link" 56 128 165 13 https://www.norvale.example/huevista
    open_link "the mail link" 56 162 191 13 mailto:support@norvale.example
    xdotool key Escape
    expect 5 "Esc did not close the About window" is_unmapped "$ABOUT"
}

desktop_binds() {
    expect 10 "the program did not bind 'pick' on CTRL+SHIFT+p with its description" \
        portal_saw bind '*' pick 'Pick a color' 'CTRL+SHIFT+p'
    SESSION=$(bound_session)
    SENDER=$(session_owner "$SESSION")
    expect 5 "the box does not show a tick though the desktop bound the key" tick_shown

    step "the desktop's press starts a pick from the portal's screenshot"
    pick_by_press "$CAPTURED"
    portal_saw screenshot "$SENDER" '*' interactive=False '*' ||
        fail "no screenshot without a dialog was asked for: $(portal_events)"
    expect 5 "the program left the screenshot's file behind" portal_saw file-deleted '*'

    step "hidden to the tray, the panel picks on the desktop's press"
    click_control btnMinimize
    expect 5 "the minimise glyph did not hide the panel" is_unmapped "$PANEL"
    pick_by_press "$CAPTURED"

    step "cleared, the box closes the session; a late press does nothing"
    click_box
    no_tick || fail "the tick stayed after clearing the box"
    expect 5 "the program did not close its session" portal_saw session-closed "$SESSION" client
    [ "$(portal_activate pick)" = 0 ] || fail "the portal still has a session bound to 'pick'"
    late_press_ignored "$SESSION" "$SENDER"

    step "checked again, the box binds in a new session"
    click_box
    expect 5 "the tick did not come back" tick_shown
    [ "$(bound_session)" != "$SESSION" ] || fail "no new session was bound"
    pick_by_press "$CAPTURED"

    step "the About window's links open through the portal"
    about_links_open_through_portal
}

desktop_does_not_bind() {
    expect 10 "the program did not ask for 'pick'" portal_saw bind '*' pick '*' '*'
    expect 5 "the check box was not painted" box_painted
    tick_shown && fail "the box shows a tick though the desktop did not bind the key"
    local asked
    asked=$(bind_requests)

    step "checked again, the desktop is asked again and the box stays clear"
    click_box
    expect 5 "checking the box did not ask the desktop again" more_binds_than "$asked"
    tick_shown && fail "the box shows a tick though the desktop again did not bind the key"
    return 0
}

panel_focused() { [ "$(xdotool getwindowfocus)" = "$PANEL" ]; }

desktop_has_no_shortcuts() {
    expect 5 "the box does not show a tick with the X grab" tick_shown
    portal_saw create-session '*' '*' && fail "a session was asked of an interface that is not there"

    step "with the panel focused, Ctrl+Shift+P starts a pick through the X grab"
    # sway focuses a window when it maps; it does not follow _NET_ACTIVE_WINDOW requests.
    expect 5 "the panel does not have the focus" panel_focused
    xdotool key ctrl+shift+p
    wait_for_pick_panel
    end_pick
}

# The stand-in portal's options for each session of the program, and what it does then.
readonly DESKTOPS=(
    "--shortcuts bind | desktop_binds"
    "--shortcuts refuse | desktop_does_not_bind"
    "--shortcuts omit | desktop_does_not_bind"
    "--shortcuts absent | desktop_has_no_shortcuts"
)

# The panel hides to the tray only where there is one.
start_watcher
for desktop in "${DESKTOPS[@]}"; do
    IFS='|' read -r options check <<<"$desktop"
    step "a desktop whose portal runs with ${options% }"
    # shellcheck disable=SC2086 # the options are words
    start_portal $options --screenshot "$CAPTURED"
    start_huevista
    $check
    click_control btnClose
    expect_clean_exit 5
    stop_portal
done
