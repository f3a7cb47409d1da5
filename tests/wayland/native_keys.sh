#!/usr/bin/env bash
# The native Wayland backend's windows and keys in headless sway: the panel stays above a
# normal window at its position; the About window opens from the panel's '?' glyph centred
# on the screen, has the keyboard, and closes with Esc, then with Enter on its focused close
# glyph; and during a pick Esc does nothing, as the overlay takes no keys: the pick goes on
# until a click.
source "$(dirname "$0")/native_lib.sh"

readonly GREEN=3A7F2C WINDOW_RED=C03030
[ "$BACKGROUND" = "$GREEN" ] || fail "the session paints the output $BACKGROUND, not $GREEN"
start_pointer
start_keyboard

# The About window, centred on the screen, and a point of its strip.
readonly ABOUT_X=$(((OUT_WIDTH - $(px 347)) / 2)) ABOUT_Y=$(((OUT_HEIGHT - $(px 201)) / 2))
about_shown() { pixel_is $((ABOUT_X + $(px 10))) $((ABOUT_Y + $(px 50))) "$STRIP_PURPLE"; }
about_gone() { ! about_shown; }

step "the panel is above a normal window, at its position"
# A window of the test's own, floating in the middle of the output with the focus.
"$E2E_TOOLS/colour_window" "Red window" 100 100 1 600 "$WINDOW_RED" &
E2E_PIDS+=($!)
expect 10 "the output does not show the red window" pixel_is 640 400 "$WINDOW_RED"
start_native
# Its strip where the program put it, over the window; the window around it.
pixel_is $((REST_X - 20)) $((REST_Y + $(px 200))) "$WINDOW_RED" ||
    fail "the window is not under the panel's left edge: $(pixel $((REST_X - 20)) $((REST_Y + $(px 200))))"

step "the '?' glyph opens the About window centred, with the keyboard: Esc closes it"
about_gone || fail "the About window shows before it is opened"
read -r x y < <(panel_control btnHelp "$REST_X" "$REST_Y")
click_on "$x" "$y"
expect 5 "the output does not show the About window at ($ABOUT_X, $ABOUT_Y)" about_shown
key Escape
expect 5 "Esc did not close the About window" about_gone
strip_at "$REST_X" "$REST_Y" || fail "the panel went away with the About window"

step "opened again, Enter presses its focused close glyph"
click_on "$x" "$y"
expect 5 "the About window did not open again" about_shown
key Return
expect 5 "Enter did not close the About window" about_gone

step "a click on the panel while the About window is open hands it the keyboard back"
click_on "$x" "$y"
expect 5 "the About window did not open again" about_shown
# On the lens, which the About window leaves free: the panel takes no input while the
# About window runs, and gives the keyboard on to it.
click_on $((REST_X + $(px 100))) $((REST_Y + $(px 20)))
# A key right after the click may still reach the panel, before the program has handed the
# keyboard on: Esc there does nothing, so it is pressed until the About window closes.
escape_closes_about() { key Escape && about_gone; }
expect 5 "Esc after a click on the panel did not close the About window" escape_closes_about

step "during a pick the keys go to the panel, whose slider takes the arrows"
readonly PICKED_X=$((OUT_WIDTH - $(px 172) - 60)) PICKED_Y=$((OUT_HEIGHT - $(px 434) - 60))
swatch_is() { pixel_is $((PICKED_X + $(px 100))) $((PICKED_Y + $(px 207))) "$1"; }
read -r x y < <(panel_control btnPickColor "$REST_X" "$REST_Y")
click_on "$x" "$y"
expect 10 "the output does not show the panel's strip at ($PICKED_X, $PICKED_Y)" \
    strip_at "$PICKED_X" "$PICKED_Y"
pointer move 640 150
expect 5 "the swatch does not show the red window" swatch_is "$WINDOW_RED"
# From the pick button, back past the '?' glyph to the slider.
key shift+Tab
key shift+Tab
read -r left top width height <<<"$(px 51) $(px 160) $(px 113) $(px 22)"  # tbZoomFactor
slider() { output_pixels $((PICKED_X + left)) $((PICKED_Y + top)) "$width" "$height" | md5sum; }
before=$(slider)
key Right
slider_moved() { [ "$(slider)" != "$before" ]; }
expect 5 "the slider did not move with the right arrow key during the pick" slider_moved

step "Esc does not end the pick: the samples go on until a click"
key Escape
pointer move 40 40
expect 5 "after Esc the swatch does not follow the pointer to swaybg's green" swatch_is "$GREEN"
pointer click
