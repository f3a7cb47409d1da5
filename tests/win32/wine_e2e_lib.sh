# Shared steps of the Windows program's end-to-end cases under Wine. Each case is a bash
# script that sources this file and runs inside scripts/x11-session.sh (a private Xvfb
# with openbox, and trayer with --tray). Wine shows the program's windows as X windows
# and bridges the clipboard, so X tools watch and drive the program as a user would.
# CTest passes in the environment:
#   HUEVISTA_EXE   the x86_64 huevista.exe
#   WINE_SESSION   scripts/wine-session.sh
#   WINEPREFIX     the prefix these cases share (one case at a time)
# Every wait polls with a deadline; nothing sleeps for long on a guess.

set -euo pipefail

readonly SCREEN_WIDTH=1280 SCREEN_HEIGHT=800
readonly PANEL_TITLE="Norvale Huevista" OVERLAY_TITLE="frmDesktop" ABOUT_TITLE="frmHelp"

# The cases run at 96 dpi unless a case sets WINE_E2E_DPI (and gives the program a prefix
# of that dpi) before sourcing this file. px turns a length of the 96-dpi layout into
# the program's pixels at that dpi, halves rounded up, as the program rounds them.
readonly WINE_E2E_DPI=${WINE_E2E_DPI:-96}
px() { echo $((($1 * WINE_E2E_DPI + 48) / 96)); }

# The panel opens at (380, 173); openbox moves a window that would reach below the
# screen up until it fits.
PANEL_WIDTH=$(px 172) PANEL_HEIGHT=$(px 434)
readonly PANEL_WIDTH PANEL_HEIGHT
readonly PANEL_TOP=$((173 < SCREEN_HEIGHT - PANEL_HEIGHT ? 173 : SCREEN_HEIGHT - PANEL_HEIGHT))
readonly PANEL_GEOMETRY="380 $PANEL_TOP $PANEL_WIDTH $PANEL_HEIGHT"
# A pick puts the panel at the lower right, 60 pixels from the edges.
readonly PICK_X=$((SCREEN_WIDTH - PANEL_WIDTH - 60)) PICK_Y=$((SCREEN_HEIGHT - PANEL_HEIGHT - 60))
readonly STRIP_PURPLE=663399

WINE_E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/huevista-wine-e2e.XXXXXX")
HUEVISTA_PID=""

# Ends the program and the prefix's Wine processes (the next case starts its own on its
# own display), and shows the program's output when the case failed.
wine_e2e_cleanup() {
    local status=$?
    [ -n "$HUEVISTA_PID" ] && kill "$HUEVISTA_PID" 2>/dev/null || true
    timeout 20 wineserver -k 2>/dev/null || true
    [ -n "$HUEVISTA_PID" ] && wait "$HUEVISTA_PID" 2>/dev/null || true
    if [ "$status" -ne 0 ] && [ -s "$WINE_E2E_WORK/huevista.log" ]; then
        echo "--- the program's output:" >&2
        cat "$WINE_E2E_WORK/huevista.log" >&2
    fi
    rm -rf "$WINE_E2E_WORK"
    exit "$status"
}
trap wine_e2e_cleanup EXIT

# A failing case leaves a picture of the screen in the working folder.
fail() {
    echo "FAIL: $*" >&2
    local picture
    picture="$PWD/$(basename "$0" .sh)-failure.png"
    import -window root "$picture" 2>/dev/null && echo "the screen: $picture" >&2
    exit 1
}

# step, now_us, poll and expect.
source "$(dirname "${BASH_SOURCE[0]}")/../support/polling.sh"

# --- Windows ---------------------------------------------------------------------------

# geometry WINDOW: a window's position, size and map state.
source "$(dirname "${BASH_SOURCE[0]}")/../support/geometry.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/drag.sh"

is_viewable() { [ "$(geometry "$1" | cut -d' ' -f5)" = IsViewable ]; }
is_hidden() { [ "$(geometry "$1" | cut -d' ' -f5)" != IsViewable ]; }
# Hidden, and there: a window that is not (yet) made is not taken for one hidden.
is_unmapped() { local state; state=$(geometry "$1") && [ "${state##* }" != IsViewable ]; }
placed_at() { [ "$(geometry "$1" | cut -d' ' -f1-4)" = "$2" ]; }

# xdotool search ARGS..., the first window found. xdotool drops its whole search when a
# window goes away while it reads the tree (an X BadWindow error, which ends it), and
# Wine's desktop process makes and destroys windows of its own as the program starts and
# adds its tray icon: a search that failed so is made again, and one that finished is
# believed.
first_window() {
    local found
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        found=$(xdotool search "$@" 2>"$WINE_E2E_WORK/search.err") || true
        grep -q 'X Error' "$WINE_E2E_WORK/search.err" || break
    done
    head -n 1 <<<"$found"
}
# The X window Wine made for the top-level window with this exact title. Wine makes an X
# window for every top-level window, hidden ones too.
window_named() { first_window --name "^$1\$"; }
has_window_named() { [ -n "$(window_named "$1")" ]; }

# The overlay and the About window are made when they first show: these look for them at
# every try. A window not made yet is neither shown nor hidden.
overlay_shown() { is_viewable "$(window_named "$OVERLAY_TITLE")"; }
overlay_hidden() { is_unmapped "$(window_named "$OVERLAY_TITLE")"; }
overlay_placed_at() { placed_at "$(window_named "$OVERLAY_TITLE")" "$1"; }
about_shown() { is_viewable "$(window_named "$ABOUT_TITLE")"; }
about_hidden() { is_unmapped "$(window_named "$ABOUT_TITLE")"; }

# click_at WINDOW X Y: a left click at client (X, Y) of WINDOW.
click_at() {
    local x y rest size
    read -r x y rest < <(geometry "$1") || fail "window $1 is gone"
    xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
}

# --- Pixels ---------------------------------------------------------------------------

# The screen's pixel at (X, Y) as RRGGBB.
screen_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        awk 'NR == 2 { sub(/^#/, "", $3); print substr($3, 1, 6) }'
}

# window_pixel_is WINDOW X Y RRGGBB
window_pixel_is() {
    local x y rest size
    read -r x y rest < <(geometry "$1") || return 1
    [ "$(screen_pixel $((x + $2)) $((y + $3)))" = "$4" ]
}

# --- The program ------------------------------------------------------------------------

# Starts the program and waits for its panel to be mapped where the layout puts it and
# painted; sets HUEVISTA_PID and PANEL.
start_huevista() {
    "$WINE_SESSION" --prefix "$WINEPREFIX" "$HUEVISTA_EXE" >"$WINE_E2E_WORK/huevista.log" 2>&1 &
    HUEVISTA_PID=$!
    expect 60 "no window named '$PANEL_TITLE' appeared" has_window_named "$PANEL_TITLE"
    PANEL=$(window_named "$PANEL_TITLE")
    [ -n "$PANEL" ] || fail "the window named '$PANEL_TITLE' went away"
    expect 20 "the panel was not mapped" is_viewable "$PANEL"
    expect 10 "the panel's strip was not painted purple" \
        window_pixel_is "$PANEL" "$(px 5)" "$(px 200)" "$STRIP_PURPLE"
    placed_at "$PANEL" "$PANEL_GEOMETRY" ||
        fail "the panel is at $(geometry "$PANEL"), not at $PANEL_GEOMETRY"
    resync_wine_position "$PANEL"
}

# Wine sometimes takes the ConfigureNotify that follows openbox's reparenting for a move
# to (0, 0) while the window stays where it is, and then maps every pointer position
# wrongly (seen in about one start in three). A real move makes openbox report the true
# position, which Wine believes: a move by a pixel and back, leaving the window in place.
resync_wine_position() {
    local x y rest size
    read -r x y rest < <(geometry "$1") || fail "window $1 is gone"
    size=$(geometry "$1" | cut -d' ' -f3-4)
    xdotool windowmove --sync "$1" $((x + 1)) "$y" >/dev/null 2>&1 || true
    # On a busy machine Wine can answer the first move after the second: move back again
    # until the window stays where it was.
    for _ in 1 2 3 4 5; do
        xdotool windowmove --sync "$1" "$x" "$y" >/dev/null 2>&1 || true
        poll 2 placed_at "$1" "$x $y $size" && return 0
    done
    fail "the window did not come back to $x,$y: it is at $(geometry "$1")"
}

# True once the program has ended.
huevista_ended() { ! kill -0 "$HUEVISTA_PID" 2>/dev/null; }

# Wine offers the text as UTF8_STRING (its STRING is not always there).
clipboard_text() { timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>&1; }
clipboard_is() { [ "$(clipboard_text)" = "$1" ]; }
