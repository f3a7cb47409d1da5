#!/usr/bin/env bash
# A portal older than 0.9 puts each request on a path of its own, whatever handle_token
# asked for: the program follows the handle each call returns, so the key still binds (the
# box shows its tick) and the desktop's press picks from the portal's screenshot.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/services.sh"

readonly CAPTURED=2090C0

start_portal --old-handles --screenshot "$CAPTURED"
start_huevista
step "the key binds through requests on the portal's own paths"
poll 10 portal_saw bind '*' pick 'Pick a color' 'CTRL+SHIFT+p' ||
    fail "the program did not bind 'pick'; the portal saw:"$'\n'"$(portal_events)"
expect 5 "the box does not show a tick though the desktop bound the key" tick_shown

step "the desktop's press picks from a screenshot answered on the portal's own path"
pick_by_press "$CAPTURED"
