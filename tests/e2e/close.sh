#!/usr/bin/env bash
# The close glyph on the strip ends the program normally.
source "$(dirname "$0")/lib.sh"

start_huevista
click_control btnClose
expect_clean_exit 5
[ -z "$(windows_named "$PANEL_TITLE")" ] || fail "windows named '$PANEL_TITLE' remain"
