# Shared steps of the GNOME cases. Each case is a bash script that sources this file and
# runs inside scripts/gnome-session.sh: headless GNOME Shell 48 with one virtual monitor,
# its background one solid colour, the program on Xwayland (DISPLAY), the real Screenshot
# portal with GNOME's backend, and our test-only shell extension for input and read-back.
# CTest passes in, besides what tests/e2e/lib.sh lists:
#   WINDOW_PIXELS  tests/wayland's window_pixels: an X window's own pixels
# The session passes in HUEVISTA_GNOME_BACKGROUND (RRGGBB), HUEVISTA_GNOME_OUT (pictures
# written there are kept in the build folder) and HUEVISTA_GNOME_LOGS.
#
# Everything of tests/e2e/lib.sh is here (controls, clipboard, polling, clean-up), with
# these differences, because this is GNOME on Xwayland and not Xvfb:
#   - Input goes through mutter (the extension's virtual pointer and keyboard): xdotool's
#     XTEST moves only Xwayland's pointer, and X clients do not reliably hear of it.
#     click_at, move_to and click_control use it; pointer_to, click_screen and press_key
#     work in screen coordinates.
#   - The root window holds no pixels: window_pixel, window_area_has, control_has,
#     panel_pixel_is and swatch_pixel read the window's own pixels (window_pixels);
#     screen_pixel and picture read what the shell shows (the stage): the background,
#     the top bar and every window.
#   - mutter_window TITLE tells where mutter shows an X window and in which layer.
#   - The clipboard is read on Xwayland with xclip; mutter carries it to Wayland clients.

source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib.sh"

readonly BACKGROUND=${HUEVISTA_GNOME_BACKGROUND:-}
readonly INPUT_NAME=tests.huevista.TestInput INPUT_PATH=/tests/huevista/TestInput

# input_call METHOD ARGS...: one of the extension's methods, printing dbus-send's reply.
input_call() {
    local method=$1
    shift
    dbus-send --session --print-reply --reply-timeout=5000 --dest="$INPUT_NAME" "$INPUT_PATH" \
        "$INPUT_NAME.$method" "$@"
}

# The strings of an "as" reply, one a line.
reply_strings() { awk -F'"' '/^ *string "/ { sub(/^ *string "/, ""); sub(/"$/, ""); print }'; }

# --- Input, through mutter -----------------------------------------------------------------

pointer_to() { input_call MovePointer "int32:$1" "int32:$2" >/dev/null || fail "no pointer motion"; }
button() { input_call Button "uint32:$1" "boolean:$2" >/dev/null || fail "no button $1"; }
click_screen() { input_call Click "int32:$1" "int32:$2" uint32:1 >/dev/null || fail "no click"; }
click_here() { button 1 true && button 1 false; }

# press_key KEYSYM...: presses the keys in order and releases them in reverse, as a hand
# does a combination (press_key 0xffe3 0xffe1 0x70: Ctrl+Shift+P).
press_key() {
    local key i keys=("$@")
    for key in "${keys[@]}"; do
        input_call Key "uint32:$key" boolean:true >/dev/null || fail "no key $key"
    done
    for ((i = ${#keys[@]} - 1; i >= 0; i--)); do
        input_call Key "uint32:${keys[i]}" boolean:false >/dev/null || fail "no key ${keys[i]}"
    done
}

# click_at WINDOW X Y: a left click at client (X, Y) of an X window.
click_at() {
    local x y rest
    read -r x y rest < <(geometry "$1") || fail "window $1 is gone"
    click_screen $((x + $2)) $((y + $3))
}

# move_to WINDOW X Y: the pointer to client (X, Y) of an X window.
move_to() {
    local x y rest
    read -r x y rest < <(geometry "$1") || fail "window $1 is gone"
    pointer_to $((x + $2)) $((y + $3))
}

# --- What the shell shows ------------------------------------------------------------------

# screen_pixels X Y [WIDTH HEIGHT]: the stage's pixels, one RRGGBB per line, row by row.
screen_pixels() {
    input_call Pixels "int32:$1" "int32:$2" "int32:${3:-1}" "int32:${4:-1}" | reply_strings
}
screen_pixel() { screen_pixels "$1" "$2"; }

# picture NAME: a PNG of the stage, kept in the build folder as CASE-NAME.png; prints its
# name. (The stage is small enough to keep whole; the rectangle arguments are ignored.)
picture() {
    local file
    file="$HUEVISTA_GNOME_OUT/$(basename "$0" .sh)-$1.png"
    input_call SavePicture "string:$file" >/dev/null && echo "$(basename "$file") in the build folder"
}

# mutter_window TITLE: "x y width height layer focus client title" of the window mutter
# shows with that title (the first, bottom of the stack first); layer is above, normal or
# hidden.
mutter_windows() { input_call Windows | reply_strings; }
mutter_window() {
    mutter_windows | awk -v title="$1" '{ line = $0; for (i = 1; i <= 7; i++) sub(/^[^ ]* /, "", line) }
        line == title { print; found = 1; exit } END { exit !found }'
}
mutter_window_is() { [ "$(mutter_window "$1" | cut -d' ' -f1-7)" = "$2" ]; }

# A failure report adds what mutter shows.
describe_program() {
    [ -n "${HUEVISTA_PID:-}" ] || return 0
    if huevista_ended; then echo "the program has ended"; else echo "the program is running"; fi
    [ -s "$E2E_WORK/huevista.log" ] && sed 's/^/  program: /' "$E2E_WORK/huevista.log" | tail -n 40
    mutter_windows 2>/dev/null | sed 's/^/  mutter: /'
}

# --- X windows' own pixels -------------------------------------------------------------------

window_pixel() { "$WINDOW_PIXELS" "$1" "$2" "$3"; }
window_area_has() { "$WINDOW_PIXELS" "$1" "$2" "$3" "$4" "$5" | grep -x "$6" >/dev/null; }

# --- The pick --------------------------------------------------------------------------------

# A pick shows the overlay over the screen and the panel over it, 60 pixels in from the
# lower right. The portal's picture is a PNG of the whole monitor, written by the shell
# and read back by the program, slower than an X capture; the program gives it 5 s.
wait_for_pick_panel() {
    expect 10 "the overlay did not cover the screen" overlay_shown
    poll 5 has_geometry "$PANEL" "$PICK_X $PICK_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable" ||
        fail "during a pick the panel is at '$(geometry "$PANEL" || true)'"
}

# The overlay: the program's override-redirect window over the whole screen. mutter keeps
# one of its own there too, always mapped: its "guard window", input only, which the
# overlay, a window with pixels, never is.
find_overlay() {
    local window info
    for window in $(xwininfo -root -children | awk -v size="${SCREEN_WIDTH}x$SCREEN_HEIGHT+0+0" '
        $1 ~ /^0x/ && index($0, " " size " ") { print $1 }'); do
        info=$(xwininfo -id "$window") || continue
        [[ "$info" == *"Override Redirect State: yes"* && "$info" == *"Class: InputOutput"* &&
            "$info" == *"Map State: IsViewable"* ]] && { echo "$window"; return 0; }
    done
    return 1
}
