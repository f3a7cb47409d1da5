#!/usr/bin/env bash
# Tool tips on a real X server: the pointer resting on the close glyph brings a pale
# yellow override-redirect window, typed a tool tip, with text in a black frame just
# below the pointer; it never takes the focus, lets the pointer through, and goes when
# the pointer leaves or presses. Resting on the tray icon shows the tray's hint the same
# way. Runs with and without a window manager (without one, the program keeps its
# always-on-top windows on top itself, and the tip above them).
source "$(dirname "$0")/lib.sh"

readonly TIP_YELLOW=FFFFE1

# The program's tool tip: a viewable override-redirect window of its class typed
# _NET_WM_WINDOW_TYPE_TOOLTIP.
find_tip() {
    local window
    for window in $(xdotool search --onlyvisible --class '^Huevista$' 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null |
            grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || continue
        xwininfo -id "$window" | grep -q 'Override Redirect State: yes' || continue
        is_viewable "$window" && { echo "$window"; return 0; }
    done
    return 1
}
tip_gone() { ! find_tip >/dev/null; }

# The tip as it shows on the screen: a black frame, pale yellow inside it, dark ink of
# text in the middle. Reads the root's pixels, so another window over it fails this.
tip_drawn() {
    local tip=$1 x y width height rest
    read -r x y width height rest < <(geometry "$tip") || return 1
    screen_pixel_is "$x" "$y" 000000 || return 1
    screen_pixel_is $((x + 1)) $((y + 1)) "$TIP_YELLOW" || return 1
    local ink
    ink=$("$E2E_TOOLS/root_pixels" $((x + 2)) $((y + 2)) $((width - 4)) $((height - 4)) |
        grep -c '^[0-5]') || return 1
    ((ink > 20))
}

tip_top_is() {
    local tip
    tip=$(find_tip) || return 1
    [ "$(geometry "$tip" | cut -d' ' -f2)" = "$1" ]
}

# wait_for_tip_near X Y: waits for the tip and checks it lies just below (X, Y), or just
# above it where the screen ends; sets TIP.
wait_for_tip_near() {
    local px=$1 py=$2 x y width height rest
    TIP=$(wait_for_window 5 find_tip) || fail "no tool tip appeared for the pointer at $px,$py"
    read -r x y width height rest < <(geometry "$TIP")
    ((x <= px && px < x + width)) || ((x + width == SCREEN_WIDTH)) ||
        fail "the tip at $x,$y (${width}x$height) is not under the pointer at $px,$py"
    ((y == py + $(px 20) || y + height == py)) ||
        fail "the tip at $x,$y (${width}x$height) is not just below or above the pointer at $px,$py"
    expect 5 "the tip's frame, pale yellow and text did not show on the screen" tip_drawn "$TIP"
}

pointer_position() { xdotool getmouselocation | awk -F'[: ]' '{ print $2, $4 }'; }
# The keyboard focus as the server has it (1 for PointerRoot, as twm leaves it).
focus_now() { xdotool getwindowfocus -f 2>/dev/null || echo none; }
# The focus is the tip's: a window manager that follows the pointer (twm) may move the
# focus to the panel meanwhile, but never to an override-redirect window.
tip_has_focus() { [ "$(focus_now)" = "$1" ]; }

start_huevista

step "the pointer rests on the close glyph"
read -r left top width height < <(control_rect btnClose)
move_to "$PANEL" $((left + width / 2)) $((top + height / 2))
read -r pointer_x pointer_y < <(pointer_position)
wait_for_tip_near "$pointer_x" "$pointer_y"
picture tip $((pointer_x - 40)) $((pointer_y - 40)) 240 120 >/dev/null
! tip_has_focus "$TIP" || fail "the tip took the focus"

step "the pointer moves down through the tip onto the minimise glyph"
read -r left top width height < <(control_rect btnMinimize)
move_to "$PANEL" $((left + width / 2)) $((top + height / 2))
read -r pointer_x pointer_y < <(pointer_position)
expect 5 "the tip did not come below the pointer on the next glyph" \
    tip_top_is $((pointer_y + $(px 20)))

step "the pointer leaves the panel"
xdotool mousemove 100 100
expect 5 "the tip stayed after the pointer left" tip_gone

step "a press hides it"
read -r left top width height < <(control_rect btnClose)
move_to "$PANEL" $((left + width / 2)) $((top + height / 2))
wait_for_window 5 find_tip >/dev/null || fail "no tool tip appeared the second time"
xdotool click 3
expect 5 "the tip stayed after a press" tip_gone

step "the pointer rests on the tray icon"
icon=$(wait_for_window 10 docked_tray_icon) || fail "the tray icon did not dock"
read -r ix iy iw ih rest < <(geometry "$icon")
# A tray partly off the screen (twm's frame) has the pointer stop at the edge.
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2))
read -r pointer_x pointer_y < <(pointer_position)
wait_for_tip_near "$pointer_x" "$pointer_y"
picture tray-tip $((pointer_x - 200)) $((pointer_y - 60)) 240 120 >/dev/null
xdotool mousemove 100 100
expect 5 "the tray's tip stayed after the pointer left the icon" tip_gone
