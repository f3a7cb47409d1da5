#!/usr/bin/env bash
# The panel appears where its layout puts it, at its size, without decorations, and
# stays above an ordinary window that covers the same place, even once that window is
# raised and focused.
source "$(dirname "$0")/lib.sh"

step "an ordinary window covers the panel's place first"
readonly COVER=00A000
show_colours "cover" 250 40 1 640 "$COVER"
expect 5 "the cover window is not over the panel's place" \
    screen_pixel_is $((PANEL_X + 5)) $((PANEL_Y + 200)) "$COVER"

step "the panel starts over it"
start_huevista
[ "$(geometry "$PANEL")" = "$PANEL_X $PANEL_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable" ] ||
    fail "panel geometry is '$(geometry "$PANEL")'"
if wm_supports _NET_FRAME_EXTENTS; then
    extents=$(xprop -id "$PANEL" _NET_FRAME_EXTENTS)
    [[ "$extents" == *"= 0, 0, 0, 0" ]] || fail "the window manager framed the panel: $extents"
fi
# Right around the panel lies the cover: no border, no title bar. Not under twm, which
# reads no Motif hints and frames every window, nor under xfwm4, whose compositor draws
# a shadow around every window.
if [ "$E2E_WM" != twm ] && [ "$E2E_WM" != xfwm4 ]; then
    for outside in "$((PANEL_X - 1)) $((PANEL_Y + 200))" "$((PANEL_X + 80)) $((PANEL_Y - 1))" \
        "$((PANEL_X + PANEL_WIDTH)) $((PANEL_Y + 200))" "$((PANEL_X + 80)) $((PANEL_Y + PANEL_HEIGHT))"; do
        screen_pixel_is $outside "$COVER" || fail "something other than the cover at ($outside)"
    done
fi

step "the cover, raised and focused, stays below the panel"
activate_window "$COLOURS_WINDOW"
xdotool windowraise "$COLOURS_WINDOW"
active() { [ "$(active_window)" = "$COLOURS_WINDOW" ]; }
expect 5 "the cover did not take the focus" active
stacked_last() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING)
    [ "$(printf '%d' "${stacking##*, }")" = "$PANEL" ]
}
# i3 keeps no window above the others (it has no _NET_WM_STATE_ABOVE): the floating
# window raised last, the cover here, is on top.
[ "$E2E_WM" != i3 ] || exit 0
# twm keeps no stacking list; the pixels below tell all the same.
if wm_supports _NET_CLIENT_LIST_STACKING; then
    expect 5 "the panel is not the top of the window manager's stacking order" stacked_last
fi
panel_pixel_is 5 200 "$STRIP_PURPLE" || fail "the strip is covered: $(window_pixel "$PANEL" 5 200)"
panel_pixel_is 100 207 FFFFFF || fail "the swatch is covered"
