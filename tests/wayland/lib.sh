# Shared steps of the Wayland end-to-end cases. Each case is a bash script that sources this
# file and runs inside scripts/wayland-session.sh: headless sway with one output (HEADLESS-1)
# painted by swaybg, the program on XWayland (DISPLAY), a private session bus, and the real
# screenshot portal or none. CTest passes in, besides what tests/e2e/lib.sh lists:
#   WAYLAND_TOOLS  the folder of window_pixels (and where failure pictures go)
# The session passes in WAYLAND_DISPLAY, SWAYSOCK (swaymsg works as is) and
# HUEVISTA_WAYLAND_BACKGROUND, the output's colour (RRGGBB).
#
# Everything of tests/e2e/lib.sh is here (controls, clicks, clipboard, polling, clean-up),
# with these differences, because XWayland is not Xvfb:
#   - The root window holds no pixels: window_pixel, window_area_has, control_has,
#     panel_pixel_is and swatch_pixel read the window's own pixels (window_pixels), which it
#     keeps even under the overlay. screen_pixel and picture read what the compositor shows
#     (grim): the output, X windows and native Wayland surfaces together.
#   - sway places managed windows itself (the panel, with its fixed size, floats in the
#     middle) and ignores their moves: find windows with find_panel / windows_named and use
#     geometry; PANEL_X, PANEL_Y, PICK_X and PICK_Y do not apply. wait_for_pick_panel waits
#     for the panel and the overlay only.
#   - The seat has no input devices, so the compositor draws no cursor; xdotool moves
#     XWayland's pointer and clicks X windows only (native Wayland surfaces get no input).
#   - sway does not bridge the clipboards here: read it with xclip (clipboard_text), on
#     XWayland.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# Sway has what the native backend needs, which the program would choose: these cases run
# it on XWayland. The native ones ask for Wayland when they start it.
export HUEVISTA_PLATFORM=x11

readonly BACKGROUND=${HUEVISTA_WAYLAND_BACKGROUND:-}

# --- What the compositor shows -----------------------------------------------------------

# output_pixels X Y [WIDTH HEIGHT]: the output's pixels, one RRGGBB per line, row by row.
output_pixels() {
    local width=${3:-1} height=${4:-1}
    grim -g "$1,$2 ${width}x$height" -t ppm - | tail -c $((width * height * 3)) |
        od -An -v -tx1 -w3 | tr -d ' ' | tr a-f A-F
}
screen_pixel() { output_pixels "$1" "$2"; }

# output_area_is X Y WIDTH HEIGHT COLOUR: every pixel of the rectangle is COLOUR.
output_area_is() {
    [ "$(output_pixels "$1" "$2" "$3" "$4" | sort -u)" = "$5" ]
}

# picture NAME [X Y WIDTH HEIGHT]: saves what the output shows, or the part of the rectangle
# on it, as CASE-NAME.png next to window_pixels in the build folder; prints where.
picture() {
    local file
    # A session whose user cannot write the build folder names a folder of its own.
    file="${HUEVISTA_SESSION_OUT:-$WAYLAND_TOOLS}/$(basename "$0" .sh)-$1.png"
    shift
    if [ $# -eq 0 ]; then
        grim "$file"
    else
        local x y width height
        read -r x y width height < <(on_screen "$@")
        grim -g "$x,$y ${width}x$height" "$file"
    fi && echo "$file"
}

# --- X windows' own pixels -----------------------------------------------------------------

# The pixel at client (X, Y) of WINDOW, from the window itself.
window_pixel() { "$WAYLAND_TOOLS/window_pixels" "$1" "$2" "$3"; }

# Whether COLOUR appears anywhere in a client rectangle of WINDOW (grep reads to the end,
# as in tests/e2e/lib.sh).
window_area_has() {
    "$WAYLAND_TOOLS/window_pixels" "$1" "$2" "$3" "$4" "$5" | grep -x "$6" >/dev/null
}

# --- The pick ------------------------------------------------------------------------------

# A pick shows the overlay over the screen and the panel again, wherever sway keeps it. The
# portal writes and the program decodes a PNG of the whole output, slower than an X capture;
# the program gives the portal 5 s.
wait_for_pick_panel() {
    expect 10 "the overlay did not cover the screen" overlay_shown
    expect 5 "during a pick the panel is at '$(geometry "$PANEL" || true)'" is_viewable "$PANEL"
}

# A point of the output 40 pixels in from the corner farthest from the panel; prints "X Y".
away_from_panel() {
    local x y width height
    read -r x y width height _ < <(geometry "$PANEL") || fail "the panel is gone"
    if ((x + width / 2 < SCREEN_WIDTH / 2)); then x=$((SCREEN_WIDTH - 40)); else x=40; fi
    if ((y + height / 2 < SCREEN_HEIGHT / 2)); then y=$((SCREEN_HEIGHT - 40)); else y=40; fi
    echo "$x $y"
}
