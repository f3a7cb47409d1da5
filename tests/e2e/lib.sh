# Shared steps of the end-to-end cases. Each case is a bash script that sources this
# file and runs inside scripts/x11-session.sh, so DISPLAY is a private Xvfb with a window
# manager (openbox unless the session says otherwise: E2E_WM). CTest passes in the
# environment:
#   HUEVISTA           the program
#   E2E_TOOLS          the folder of our helpers (root_pixels, grab_key, colour_window, ...)
#   CLIPBOARD_MANAGER  the clipboard manager the X11 suite uses
# Every wait polls with a deadline; nothing sleeps for long on a guess.

set -euo pipefail

# The screen's size: 1280 x 800 unless the case's session asked for another.
read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xwininfo -root |
    awk '$1 == "Width:" { width = $2 } $1 == "Height:" { height = $2 } END { print width, height }')
readonly SCREEN_WIDTH SCREEN_HEIGHT
readonly PANEL_TITLE="Norvale Huevista" ABOUT_TITLE="frmHelp"
readonly STRIP_PURPLE=663399 TICK_GREEN=21A121

# The session's window manager: openbox, xfwm4 (compositing), i3, twm or none. Where one
# legitimately differs, a case says why and leaves out only that check.
readonly E2E_WM=${HUEVISTA_WM:-openbox}

# wm_supports HINT: whether the window manager lists an EWMH hint in _NET_SUPPORTED.
wm_supports() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -qw "$1"; }

# The program draws its layouts, given at 96 dpi, at E2E_DPI / 96: Xft.dpi, or 96 when
# the display has none (or a nonsensical one). A case at another dpi calls use_dpi
# before start_huevista.
resource_dpi() {
    { xrdb -query 2>/dev/null || true; } | awk '$1 == "Xft.dpi:" { dpi = int($2 + 0.5) }
        END { print (dpi >= 1 && dpi <= 960) ? dpi : 96 }'
}
E2E_DPI=$(resource_dpi)

# px VALUE: a 96-dpi coordinate or length (not negative) at E2E_DPI, rounded as the
# program rounds: to the nearest pixel, halves up.
px() { echo $((($1 * E2E_DPI + 48) / 96)); }

# The panel's rest position (a place on the screen, the same at every dpi) and size, and
# where a pick puts it: 60 pixels in from the lower right.
readonly PANEL_X=380 PANEL_Y=173
scale_layout() {
    PANEL_WIDTH=$(px 172) PANEL_HEIGHT=$(px 434)
    PICK_X=$((SCREEN_WIDTH - PANEL_WIDTH - 60)) PICK_Y=$((SCREEN_HEIGHT - PANEL_HEIGHT - 60))
}
scale_layout

# use_dpi DPI: sets Xft.dpi on the display, where the program reads it at start, and
# scales the layout's sizes here to match.
use_dpi() {
    echo "Xft.dpi: $1" | xrdb -nocpp -merge || fail "xrdb could not set Xft.dpi"
    E2E_DPI=$1
    scale_layout
}

# Client rectangles (left top width height) of the controls the cases use, at 96 dpi;
# control_rect gives them at E2E_DPI.
declare -rA CONTROL=(
    [btnClose]="2 4 23 23" [btnMinimize]="2 30 23 23" [btnHelp]="2 56 23 23"
    [btnPickColor]="56 376 75 25" [cbHotKey]="40 408 121 17" [cbHotKeyBox]="40 410 13 13"
    [shColor]="40 192 121 30" [imgZoom]="28 5 140 140"
    [edRed]="56 231 33 21" [edGreen]="56 251 33 21" [edBlue]="56 271 33 21"
    [edH]="120 231 33 21" [edS]="120 251 33 21" [edL]="120 271 33 21"
    [edDelphi]="80 299 81 21" [edC]="80 323 81 21" [edHTML]="80 347 81 21"
)

# control_rect NAME: a control's client rectangle at E2E_DPI. Each edge is scaled, as the
# program scales them, so the size may differ from the scaled size by a pixel.
control_rect() {
    local left top width height right bottom
    read -r left top width height <<<"${CONTROL[$1]}"
    right=$(px $((left + width))) bottom=$(px $((top + height)))
    left=$(px "$left") top=$(px "$top")
    echo "$left $top $((right - left)) $((bottom - top))"
}

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/huevista-e2e.XXXXXX")
E2E_PIDS=()
HUEVISTA_PID=""

# Stops what this case started, newest first, and shows the program's output when the
# case failed.
e2e_cleanup() {
    local status=$?
    local i
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${E2E_PIDS[i]}" 2>/dev/null || true
    done
    for i in "${E2E_PIDS[@]}"; do wait "$i" 2>/dev/null || true; done
    if [ "$status" -ne 0 ] && [ -s "$E2E_WORK/huevista.log" ]; then
        echo "--- the program's output:" >&2
        cat "$E2E_WORK/huevista.log" >&2
    fi
    rm -rf "$E2E_WORK"
    exit "$status"
}
trap e2e_cleanup EXIT
# Stopped from outside (a CTest timeout), the clean-up runs too.
trap 'exit 143' TERM INT

# on_screen X Y WIDTH HEIGHT: the part of a rectangle that lies on the screen (a large
# panel may reach past its edge).
on_screen() {
    local left=$(($1 < 0 ? 0 : $1)) top=$(($2 < 0 ? 0 : $2))
    local right=$(($1 + $3)) bottom=$(($2 + $4))
    right=$((right > SCREEN_WIDTH ? SCREEN_WIDTH : right))
    bottom=$((bottom > SCREEN_HEIGHT ? SCREEN_HEIGHT : bottom))
    echo "$left $top $((right - left)) $((bottom - top))"
}

# picture NAME [X Y WIDTH HEIGHT]: saves the screen, or the part of the rectangle on it,
# next to our helpers in the build folder as CASE-NAME.png; prints where.
picture() {
    local file
    file="$E2E_TOOLS/$(basename "$0" .sh)-$1.png"
    shift
    # shellcheck disable=SC2046
    "$E2E_TOOLS/root_png" "$file" $([ $# -eq 0 ] || on_screen "$@") && echo "$file"
}

# A failing case leaves a picture of the screen at that moment.
fail() {
    echo "FAIL: $*" >&2
    local file
    file=$(picture failure 2>/dev/null) && echo "the screen: $file" >&2
    describe_program >&2 || true
    exit 1
}

# What a failure report adds: whether the program runs, what it said, and what the window
# manager thinks of its panel.
describe_program() {
    [ -n "${HUEVISTA_PID:-}" ] || return 0
    if huevista_ended; then echo "the program has ended"; else echo "the program is running"; fi
    [ -s "$E2E_WORK/huevista.log" ] && sed 's/^/  program: /' "$E2E_WORK/huevista.log" | tail -n 40
    [ -n "${PANEL:-}" ] && xprop -id "$PANEL" WM_STATE _NET_WM_STATE 2>/dev/null | sed 's/^/  panel: /'
}

# step, now_us, poll and expect.
source "$(dirname "${BASH_SOURCE[0]}")/../support/polling.sh"

# Starts a background helper and remembers it for the clean-up.
spawn() {
    "$@" &
    E2E_PIDS+=($!)
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# --- Windows ---------------------------------------------------------------------------

# geometry WINDOW: a window's position, size and map state.
source "$(dirname "${BASH_SOURCE[0]}")/../support/geometry.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/drag.sh"

has_geometry() { [ "$(geometry "$1")" = "$2" ]; }
is_viewable() { [ "$(geometry "$1" | cut -d' ' -f5)" = IsViewable ]; }
is_unmapped() { [ "$(geometry "$1" | cut -d' ' -f5)" = IsUnMapped ]; }

# The tray icon carries the program's name too; it is the XEmbed client of the two.
is_xembed_client() { xprop -id "$1" _XEMBED_INFO 2>/dev/null | grep -q '='; }

windows_named() { xdotool search --name "^$1\$" 2>/dev/null || true; }

find_panel() {
    local window
    for window in $(windows_named "$PANEL_TITLE"); do
        is_xembed_client "$window" || { echo "$window"; return 0; }
    done
    return 1
}

find_tray_icon() {
    local window
    for window in $(windows_named "$PANEL_TITLE"); do
        is_xembed_client "$window" && { echo "$window"; return 0; }
    done
    return 1
}

# wait_for_window SECONDS FINDER...: prints the window FINDER finds within SECONDS.
wait_for_window() {
    local seconds=$1
    shift
    local deadline=$(($(now_us) + seconds * 1000000))
    until "$@"; do
        (($(now_us) < deadline)) || return 1
        sleep 0.05
    done
}

parent_of() { xwininfo -tree -id "$1" | awk '/Parent window id:/ { print $4 }'; }
root_window() { xwininfo -root | awk '/Window id:/ { print $4; exit }'; }

# Prints the tray icon once it has docked: mapped inside a tray host's window, where an
# icon without a tray would be a child of the root. Wait for it with
#   icon=$(wait_for_window SECONDS docked_tray_icon) || fail ...
docked_tray_icon() {
    local icon
    icon=$(find_tray_icon) && is_viewable "$icon" &&
        [ "$(parent_of "$icon")" != "$(root_window)" ] && echo "$icon"
}

# top_level_of WINDOW: the root's child that holds WINDOW (a window manager's frame, or
# the window itself), as a number.
top_level_of() {
    local window=$(($1)) root parent
    root=$(($(root_window)))
    for _ in 1 2 3 4 5 6 7 8; do
        parent=$(($(parent_of "$window")))
        [ "$parent" -ne "$root" ] || { echo "$window"; return 0; }
        window=$parent
    done
    return 1
}

# stacked_above UPPER LOWER: whether one child of the root lies above another.
stacked_above() {
    local upper=$(($1)) lower=$(($2)) window
    # xwininfo lists the children top first.
    for window in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
        [ $((window)) -ne "$upper" ] || return 0
        [ $((window)) -ne "$lower" ] || return 1
    done
    return 1
}

# activate_window WINDOW: raises an ordinary window and gives it the focus, as a click on
# it would; without _NET_ACTIVE_WINDOW (twm) xdotool cannot ask the window manager.
activate_window() {
    if wm_supports _NET_ACTIVE_WINDOW; then
        timeout 5 xdotool windowactivate --sync "$1"
    else
        xdotool windowraise "$1" windowfocus --sync "$1"
    fi
}

# The window the user works in: the window manager's active window, or the one with the
# keyboard focus where it names none.
active_window() {
    if wm_supports _NET_ACTIVE_WINDOW; then
        xdotool getactivewindow
    else
        xdotool getwindowfocus
    fi
}

# --- The program -------------------------------------------------------------------------

# Starts the program and waits for its panel to be mapped and painted; sets HUEVISTA_PID
# and PANEL.
start_huevista() {
    # The X events it receives go to its log, which a failure report shows.
    HUEVISTA_TRACE_X11=1 "$HUEVISTA" >"$E2E_WORK/huevista.log" 2>&1 &
    HUEVISTA_PID=$!
    E2E_PIDS+=("$HUEVISTA_PID")
    timeout 10 xdotool search --sync --name "^$PANEL_TITLE\$" >/dev/null ||
        fail "no window named '$PANEL_TITLE' appeared"
    PANEL=$(wait_for_window 10 find_panel) || fail "the panel window did not appear"
    expect 10 "the panel was not mapped" is_viewable "$PANEL"
    expect 10 "the panel's strip was not painted purple" \
        panel_pixel_is "$(px 5)" "$(px 200)" "$STRIP_PURPLE"
}

# True once the program has ended (a zombie waiting for us counts as ended).
huevista_ended() {
    [ ! -e "/proc/$HUEVISTA_PID" ] || [ "$(awk '{ print $3 }' "/proc/$HUEVISTA_PID/stat")" = Z ]
}

# expect_clean_exit SECONDS: the program ends by itself within SECONDS, with status 0.
expect_clean_exit() {
    poll "$1" huevista_ended || fail "the program did not end within $1 s"
    local status=0
    wait "$HUEVISTA_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
}

# --- Pixels ---------------------------------------------------------------------------

# set_desktop_colour RRGGBB: paints the desktop, in a way compositors show too.
set_desktop_colour() { "$E2E_TOOLS/desktop_colour" "$1" || fail "could not paint the desktop $1"; }

screen_pixel() { "$E2E_TOOLS/root_pixels" "$1" "$2"; }
screen_pixel_is() { [ "$(screen_pixel "$1" "$2")" = "$3" ]; }

# The screen pixel at client (X, Y) of WINDOW.
window_pixel() {
    local x y rest
    read -r x y rest < <(geometry "$1") || return 1
    screen_pixel $((x + $2)) $((y + $3))
}
window_pixel_is() { [ "$(window_pixel "$1" "$2" "$3")" = "$4" ]; }
panel_pixel_is() { window_pixel_is "$PANEL" "$@"; }

# Whether COLOUR appears anywhere in a client rectangle of WINDOW.
window_area_has() {
    local window=$1 left=$2 top=$3 width=$4 height=$5 colour=$6 x y rest
    read -r x y rest < <(geometry "$window") || return 1
    # grep reads to the end: under pipefail, one that stopped at the first match would fail
    # the check whenever the pixels were still being written into the pipe.
    "$E2E_TOOLS/root_pixels" $((x + left)) $((y + top)) "$width" "$height" | grep -x "$colour" >/dev/null
}

# control_has NAME COLOUR: whether COLOUR appears anywhere in one of the panel's controls.
control_has() {
    # shellcheck disable=SC2046
    window_area_has "$PANEL" $(control_rect "$1") "$2"
}

# --- Input ----------------------------------------------------------------------------

# click_at WINDOW X Y: a left click at client (X, Y) of WINDOW.
click_at() {
    local x y rest
    read -r x y rest < <(geometry "$1") || fail "window $1 is gone"
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# move_to WINDOW X Y: moves the pointer to client (X, Y) of WINDOW.
move_to() {
    local x y rest
    read -r x y rest < <(geometry "$1") || fail "window $1 is gone"
    xdotool mousemove $((x + $2)) $((y + $3))
}

# click_control NAME: a left click in the middle of one of the panel's controls.
click_control() {
    local left top width height
    read -r left top width height < <(control_rect "$1")
    click_at "$PANEL" $((left + width / 2)) $((top + height / 2))
}

# drag WINDOW X Y DX DY: presses at client (X, Y), moves by (DX, DY) in a few steps as a
# hand would, releases. For a press that must not move the window.
drag() {
    local window=$1 dx=$4 dy=$5 x y rest i
    read -r x y rest < <(geometry "$window") || fail "window $window is gone"
    x=$((x + $2))
    y=$((y + $3))
    xdotool mousemove "$x" "$y" mousedown 1
    for i in 1 2 3 4; do
        xdotool mousemove $((x + dx * i / 4)) $((y + dy * i / 4))
    done
    xdotool mouseup 1
}

# --- Clipboard -------------------------------------------------------------------------

clipboard_text() { timeout 2 xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard_text)" = "$1" ]; }

# copy_field NAME EXPECTED: clicks a readout field and waits for its text on the CLIPBOARD.
# The cases copy fields whose texts differ from one to the next, so a stale clipboard
# never passes.
copy_field() {
    click_control "$1"
    poll 5 clipboard_is "$2" || fail "$1 copied '$(clipboard_text || true)', expected '$2'"
}

# --- Helpers of ours ---------------------------------------------------------------------

# show_colours TITLE X Y COLUMNS BLOCK COLOUR...: an ordinary window of colour blocks,
# waited for until its first block is on the screen; sets COLOURS_WINDOW.
show_colours() {
    local title=$1 first=${6#\#}
    spawn "$E2E_TOOLS/colour_window" "$@"
    COLOURS_WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
        fail "the test window '$title' did not appear"
    expect 10 "the test window was not painted" window_pixel_is "$COLOURS_WINDOW" 0 0 "${first^^}"
}

# The swatch shows the sampled colour; its middle is a quick way to see a sample land.
swatch_pixel() { window_pixel "$PANEL" "$(px 100)" "$(px 207)"; }
swatch_is() { [ "$(swatch_pixel)" = "$1" ]; }

# pick_at X Y: starts a pick with the pick button, samples the screen at (X, Y) and ends
# the pick there; waits until the swatch shows EXPECTED (RRGGBB) and the overlay is gone.
pick_at() {
    local x=$1 y=$2 expected=$3
    click_control btnPickColor
    wait_for_pick_panel
    xdotool mousemove "$x" "$y"
    expect 5 "the swatch shows $(swatch_pixel || true), expected $expected" swatch_is "$expected"
    xdotool click 1
    expect 5 "the overlay did not go away" overlay_gone
}

# A pick shows the panel at the lower right, over the overlay.
wait_for_pick_panel() {
    poll 5 has_geometry "$PANEL" "$PICK_X $PICK_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable" ||
        fail "during a pick the panel is at '$(geometry "$PANEL")'"
    expect 5 "the overlay did not cover the screen" overlay_shown
}

# The overlay: the program's override-redirect window that covers the whole screen.
# Window managers have full-screen override-redirect windows of their own (i3's frames),
# not shown.
find_overlay() {
    local window
    for window in $(xwininfo -root -children | awk -v size="${SCREEN_WIDTH}x$SCREEN_HEIGHT+0+0" '
        $1 ~ /^0x/ && index($0, " " size " ") { print $1 }'); do
        [[ "$(xwininfo -id "$window")" == *"Override Redirect State: yes"* ]] &&
            is_viewable "$window" && { echo "$window"; return 0; }
    done
    return 1
}
overlay_shown() { find_overlay >/dev/null; }
overlay_gone() { ! find_overlay >/dev/null; }
