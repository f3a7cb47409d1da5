#!/usr/bin/env bash
# The About window opens from the '?' glyph centred on the screen, closes with Esc and
# with its Close button, and opens again where it was dragged to by its strip. Above the
# always-on-top panel, neither restacks the other for ever (twm frames both).
source "$(dirname "$0")/lib.sh"

readonly ABOUT_WIDTH=347 ABOUT_HEIGHT=201
readonly CENTRED_X=$(((SCREEN_WIDTH - ABOUT_WIDTH) / 2)) CENTRED_Y=$(((SCREEN_HEIGHT - ABOUT_HEIGHT) / 2))
find_about() { windows_named "$ABOUT_TITLE" | head -n1 | grep .; }

# open_about X Y: opens it with the glyph and expects it at (X, Y), painted.
open_about() {
    click_control btnHelp
    ABOUT=$(wait_for_window 5 find_about) || fail "no About window"
    poll 5 has_geometry "$ABOUT" "$1 $2 $ABOUT_WIDTH $ABOUT_HEIGHT IsViewable" ||
        fail "the About window is at '$(geometry "$ABOUT")', expected at ($1, $2)"
    # Above the strip's upward text, below its close glyph.
    expect 5 "the About window's strip is not painted" window_pixel_is "$ABOUT" 10 50 "$STRIP_PURPLE"
}

close_with_escape() {
    expect 5 "the About window does not have the focus" \
        sh -c "[ \"\$(xdotool getwindowfocus)\" = $ABOUT ]"
    xdotool key Escape
    expect 5 "Esc did not close the About window" is_unmapped "$ABOUT"
}

start_huevista
step "the glyph opens it centred; Esc closes it"
open_about "$CENTRED_X" "$CENTRED_Y"
close_with_escape

step "reopened, it is where it was; dragged by its strip, it moves"
open_about "$CENTRED_X" "$CENTRED_Y"
drag_window "$ABOUT" 10 150 -200 -120
moved_x=$((CENTRED_X - 200)) moved_y=$((CENTRED_Y - 120))
poll 5 has_geometry "$ABOUT" "$moved_x $moved_y $ABOUT_WIDTH $ABOUT_HEIGHT IsViewable" ||
    fail "after the drag the About window is at '$(geometry "$ABOUT")'"
# A window manager moving a window holds the keyboard until it has seen the button go up
# (xfwm4 takes Esc then as the end of the move, and puts the window back).
expect 5 "the window manager kept the keyboard after the drag" "$E2E_TOOLS/keyboard_free"
close_with_escape

step "it opens again where it was dragged to"
open_about "$moved_x" "$moved_y"
close_with_escape
is_viewable "$PANEL" || fail "the panel went away with the About window"

step "open, the program only waits; its Close button closes it"
# The program's processor time (user and system) in milliseconds.
cpu_ms() {
    awk -v tick="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / tick) }' "/proc/$HUEVISTA_PID/stat"
}
open_about "$moved_x" "$moved_y"
before=$(cpu_ms)
sleep 1
echo "the program used $(($(cpu_ms) - before)) ms of processor time in a second with About open"
read -r left top width height <<<"$(px 264) $(px 148) $(px 75) $(px 25)"
click_at "$ABOUT" $((left + width / 2)) $((top + height / 2))
expect 5 "the Close button did not close the About window" is_unmapped "$ABOUT"
