#!/usr/bin/env bash
# Ctrl+Shift+P belongs to the program while cbHotKey is checked: another client cannot
# grab it; cleared, the key is free. When another client holds the key at start-up, the
# box shows unchecked once the panel is up, and checking it again takes the key once it is
# free.
source "$(dirname "$0")/lib.sh"

tick_shown() { control_has cbHotKeyBox "$TICK_GREEN"; }
no_tick() { ! tick_shown; }
# The box is painted once its frame is on the screen.
box_painted() { control_has cbHotKeyBox 1C5180; }
hot_frame_shown() { control_has cbHotKeyBox FFC73C; }
hot_frame_gone() { ! hot_frame_shown && box_painted; }
grab_status() {
    local status=0
    timeout 5 "$E2E_TOOLS/grab_key" || status=$?
    echo "$status"
}

start_huevista
step "the program holds the key"
expect 5 "the box does not show a tick" tick_shown
[ "$(grab_status)" -eq 1 ] || fail "another client grabbed Ctrl+Shift+P while the program held it"

step "clearing the box releases it"
click_control cbHotKey
expect 5 "the tick stayed after clearing the box" no_tick
[ "$(grab_status)" -eq 0 ] || fail "the key is still held after clearing the box"

step "checking the box takes it again"
click_control cbHotKey
expect 5 "the tick did not come back" tick_shown
[ "$(grab_status)" -eq 1 ] || fail "checking the box did not take the key back"
click_control btnClose
expect_clean_exit 5

step "another client holds the key before the program starts"
"$E2E_TOOLS/grab_key" --hold >"$E2E_WORK/holder" &
holder=$!
E2E_PIDS+=("$holder")
expect 5 "grab_key did not take the key" grep -qx held "$E2E_WORK/holder"
start_huevista
expect 5 "the check box was not painted" box_painted
# The key is grabbed once the first frame is up: the tick may show in that frame alone.
expect 5 "the box shows a tick while another client holds the key" no_tick

step "checking the box again while the key is held stays unchecked"
click_control cbHotKey
# Events are handled in order: once the pointer has left the box and its hot-tracking
# frame is gone, the click before has been handled too.
expect 5 "the box does not hot-track" hot_frame_shown
move_to "$PANEL" 100 200
expect 5 "the box still hot-tracks" hot_frame_gone
tick_shown && fail "the box shows a tick although the key is still held elsewhere"

step "once the other client lets go, checking takes the key"
stop "$holder"
click_control cbHotKey
expect 5 "the tick did not appear once the key was free" tick_shown
[ "$(grab_status)" -eq 1 ] || fail "the program did not take the key"
