#!/usr/bin/env bash
# A click on a readout field puts its text on the CLIPBOARD; when the program ends, a
# clipboard manager keeps the text readable.
source "$(dirname "$0")/lib.sh"

xsetroot -solid '#c0ffee'
start_huevista
step "pick the desktop's colour"
pick_at 100 700 C0FFEE

step "copy two fields"
copy_field edHTML "#C0FFEE"
copy_field edRed "192"

step "a clipboard manager takes the text over at exit"
spawn "$CLIPBOARD_MANAGER"
expect 5 "the clipboard manager did not start" "$E2E_TOOLS/selection_owner" CLIPBOARD_MANAGER
click_control btnClose
expect_clean_exit 5
clipboard_is "192" || fail "after exit the clipboard holds '$(clipboard_text || true)'"
