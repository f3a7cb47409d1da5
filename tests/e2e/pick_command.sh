#!/usr/bin/env bash
# `huevista --pick`, the command a desktop without keys for programs binds a key to: it
# hands a pick to the program already running and ends at once, from any window, and also
# while the panel is hidden to the tray; with no program running it starts one.
source "$(dirname "$0")/lib.sh"

# A runtime folder of the user's own, where the running program listens.
export XDG_RUNTIME_DIR=$E2E_WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# pick_command: runs `huevista --pick` and expects it to end by itself, successfully.
pick_command() {
    timeout 5 "$HUEVISTA" --pick || fail "huevista --pick did not end with success"
}

start_huevista
show_colours "other" 100 100 1 200 3060A0

step "the command starts a pick in the running program and ends"
activate_window "$COLOURS_WINDOW"
pick_command
wait_for_pick_panel
xdotool mousemove 150 150
expect 5 "the pick did not sample the window below" swatch_is 3060A0
xdotool click 1
expect 5 "the overlay did not go away" overlay_gone

step "hidden to the tray, the command brings the pick all the same"
click_control btnMinimize
expect 5 "the panel is still mapped" is_unmapped "$PANEL"
pick_command
wait_for_pick_panel
xdotool mousemove 150 150 click 1
expect 5 "the overlay did not go away" overlay_gone

step "with no program running, the command starts one"
xdotool windowclose "$PANEL" 2>/dev/null || kill "$HUEVISTA_PID"
poll 5 huevista_ended || fail "the program did not end"
"$HUEVISTA" --pick >"$E2E_WORK/second.log" 2>&1 &
HUEVISTA_PID=$!
E2E_PIDS+=("$HUEVISTA_PID")
PANEL=$(wait_for_window 10 find_panel) || fail "the command started no program"
expect 10 "the started program's panel was not mapped" is_viewable "$PANEL"
