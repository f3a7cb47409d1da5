#!/usr/bin/env bash
# The tray icon docks in trayer (XEmbed) and docks again in a trayer started after the
# first one was killed.
source "$(dirname "$0")/lib.sh"

# The icon is docked when it is mapped inside a visible trayer window.
docked_in_trayer() {
    local icon trayer ix iy iw ih tx ty tw th rest
    icon=$(docked_tray_icon) || return 1
    read -r ix iy iw ih rest < <(geometry "$icon")
    for trayer in $(xdotool search --onlyvisible --class trayer); do
        read -r tx ty tw th rest < <(geometry "$trayer") || continue
        ((ix >= tx && iy >= ty && ix + iw <= tx + tw && iy + ih <= ty + th)) && return 0
    done
    return 1
}
not_docked() {
    local icon
    icon=$(find_tray_icon) || return 0
    ! is_viewable "$icon"
}

start_huevista
expect 10 "the icon did not dock in trayer" docked_in_trayer

step "trayer goes away"
stop "$HUEVISTA_TRAYER_PID"
expect 5 "the icon is still shown without a tray host" not_docked
is_viewable "$PANEL" || fail "the panel went away with the tray"

step "a new trayer starts"
spawn $HUEVISTA_TRAYER_COMMAND
expect 10 "the icon did not dock in the new trayer" docked_in_trayer
