#!/usr/bin/env bash
# The close glyph on the strip ends the program normally.
source "$(dirname "$0")/lib.sh"

start_huevista
click_control btnClose
status=$(wait_for_exit 5)
[ "$status" -eq 0 ] || fail "the program exited with status $status"
[ -z "$(windows_named "$PANEL_TITLE")" ] || fail "windows named '$PANEL_TITLE' remain"
