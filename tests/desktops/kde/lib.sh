# Shared steps of the KDE Plasma cases. Each case is a bash script that sources this file
# and runs inside scripts/kde-session.sh: KWin (virtual backend, one 1280x800 output) with
# Xwayland (DISPLAY), the KDE portal, kded6's tray watcher, a private session bus, all as
# tester. CTest passes in, besides what tests/e2e/lib.sh lists:
#   WAYLAND_TOOLS   the folder of window_pixels
#   KDE_FAKE_INPUT  our fake input tool (kwin_fake_input), which the session trusts
# The session passes in HUEVISTA_KDE_SCREENSHOT2 (kwin or stand-in: what serves the
# portal's screenshots), HUEVISTA_KDE_SCREENSHOT2_LOG (the stand-in's record of its
# captures) and HUEVISTA_KDE_LOG (KWin's output).
#
# Everything of tests/e2e/lib.sh is here (controls, clipboard, polling, clean-up), with these
# differences, because this is KWin and Xwayland, not Xvfb:
#   - The root window holds no pixels, and KWin offers clients no screen copy: window_pixel,
#     window_area_has, control_has, panel_pixel_is and swatch_pixel read the window's own
#     pixels (window_pixels), which it keeps even under the overlay; screen_pixel and
#     picture have nothing to read.
#   - Input goes through KWin's fake input device, one for the whole case, as KWin takes a
#     remote desktop's: KWin moves its pointer and sends the events to whichever client's
#     surface is there, Xwayland's included. XTEST (xdotool's clicks) would reach X clients
#     only, behind KWin's back. A click waits until the X server reports the pointer where
#     it was sent: Xwayland learns of a move only when KWin delivers it, and a click sent
#     before then lands where the pointer was. xdotool only reads the pointer here.

source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib.sh"

# --- X windows' own pixels -----------------------------------------------------------------

window_pixel() { "$WAYLAND_TOOLS/window_pixels" "$1" "$2" "$3"; }

window_area_has() {
    "$WAYLAND_TOOLS/window_pixels" "$1" "$2" "$3" "$4" "$5" | grep -x "$6" >/dev/null
}

screen_pixel() {
    echo "the cases cannot read KWin's screen: only the portal can" >&2
    return 1
}
picture() { return 1; }

# --- Input -----------------------------------------------------------------------------------

# The device lives as long as the case: lines go in through one FIFO, answers come back
# through another, both held open on descriptors the case's subshells inherit.
mkfifo "$E2E_WORK/input-commands" "$E2E_WORK/input-answers"
# The background process opens the FIFOs itself: each open waits for the other end.
"$KDE_FAKE_INPUT" <"$E2E_WORK/input-commands" >"$E2E_WORK/input-answers" 2>"$E2E_WORK/input.log" &
E2E_PIDS+=($!)
exec {INPUT_COMMANDS}>"$E2E_WORK/input-commands" {INPUT_ANSWERS}<"$E2E_WORK/input-answers"
read -r -t 10 input_ready <&"$INPUT_ANSWERS" && [ "$input_ready" = ready ] ||
    fail "KWin's fake input did not start: $(cat "$E2E_WORK/input.log")"

# send_input LINE: one line to the device (see kwin_fake_input.cpp), answered once KWin
# has handled it.
send_input() {
    local answer
    echo "$*" >&"$INPUT_COMMANDS"
    read -r -t 10 answer <&"$INPUT_ANSWERS" && [ "$answer" = ok ] ||
        fail "KWin's fake input did not take '$*': $(cat "$E2E_WORK/input.log")"
}

# pointer_is X Y: whether the X server has the pointer at (X, Y) of the screen.
pointer_is() {
    [ "$(xdotool getmouselocation 2>/dev/null | awk '{ print $1, $2 }')" = "x:$1 y:$2" ]
}

# pointer_to X Y: moves the pointer to (X, Y) of the screen and waits until the X server
# has it there. Only where an X window is under it: elsewhere Xwayland is not told.
pointer_to() {
    send_input move "$1" "$2"
    expect 5 "the X server has the pointer at $(xdotool getmouselocation 2>/dev/null |
        awk '{ print $1, $2 }'), not at x:$1 y:$2" pointer_is "$1" "$2"
}

# click: a left click where the pointer is.
click() { send_input click; }

# move_to WINDOW X Y: moves the pointer to client (X, Y) of WINDOW.
move_to() {
    local x y rest
    read -r x y rest < <(geometry "$1") || fail "window $1 is gone"
    pointer_to $((x + $2)) $((y + $3))
}

# click_at WINDOW X Y: a left click at client (X, Y) of WINDOW.
click_at() {
    move_to "$@"
    click
}

# drag WINDOW X Y DX DY: presses at client (X, Y), moves by (DX, DY) in a few steps as a
# hand would, releases. For a press that must not move the window.
drag() {
    local window=$1 dx=$4 dy=$5 x y rest i
    read -r x y rest < <(geometry "$window") || fail "window $window is gone"
    x=$((x + $2))
    y=$((y + $3))
    pointer_to "$x" "$y"
    send_input press
    for i in 1 2 3 4; do
        send_input move $((x + dx * i / 4)) $((y + dy * i / 4))
    done
    send_input release
}

# drag_window WINDOW X Y DX DY: the same for a press that moves the window, each step
# waiting until the window has followed the pointer; a motion that came before the
# program had handled the press is made again (tests/support/drag.sh has the X11 one).
drag_window() {
    local window=$1 dx=$4 dy=$5 left top rest x y i
    read -r left top rest < <(geometry "$window") || fail "window $window is gone"
    x=$((left + $2))
    y=$((top + $3))
    pointer_to "$x" "$y"
    send_input press
    for i in 1 2 3 4; do
        for _ in 1 2 3 4 5; do
            send_input move $((x + dx * i / 4 + 1)) $((y + dy * i / 4))
            send_input move $((x + dx * i / 4)) $((y + dy * i / 4))
            poll 2 window_at "$window" $((left + dx * i / 4)) $((top + dy * i / 4)) && break
        done
    done
    send_input release
}

# --- The pick --------------------------------------------------------------------------------

# pick_at X Y EXPECTED: starts a pick with the pick button, samples the screen at (X, Y),
# where an X window shows, and ends the pick there; waits until the swatch shows EXPECTED
# (RRGGBB) and the overlay is gone.
pick_at() {
    click_control btnPickColor
    wait_for_pick_panel
    pointer_to "$1" "$2"
    expect 5 "the swatch shows $(swatch_pixel || true), expected $3" swatch_is "$3"
    click
    expect 5 "the overlay did not go away" overlay_gone
}

# A pick shows the overlay over the screen once the portal's picture has come and been
# decoded (the program gives the portal 5 s), and the panel at the lower right over it.
wait_for_pick_panel() {
    expect 10 "the overlay did not cover the screen" overlay_shown
    poll 5 has_geometry "$PANEL" "$PICK_X $PICK_Y $PANEL_WIDTH $PANEL_HEIGHT IsViewable" ||
        fail "during a pick the panel is at '$(geometry "$PANEL" || true)'"
}

# --- Clipboard -----------------------------------------------------------------------------

# The clipboard as native Wayland programs see it.
wayland_clipboard_text() { timeout 2 wl-paste --no-newline 2>/dev/null; }
wayland_clipboard_is() { [ "$(wayland_clipboard_text)" = "$1" ]; }

# is_active WINDOW: whether KWin has made WINDOW the active one.
is_active() { [ $(($(active_window))) = $(($1)) ]; }

# What KWin has made of an X window's state (_NET_WM_STATE), one atom a line.
wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | tr -d ',' | tr ' ' '\n' | grep '^_NET'; }
has_wm_state() { wm_state "$1" | grep -qx "$2"; }

# --- The desktop's services ----------------------------------------------------------------

# The tick of "HotKey (Ctrl+Shift+P)": shown only while the desktop has bound the key.
tick_shown() { control_has cbHotKeyBox "$TICK_GREEN"; }

# kglobalaccel_binds ACTION KEY: whether KWin's shortcut daemon holds ACTION of some
# component on KEY alone, KEY as Qt's key code (Ctrl+Shift+P is 0x06000050, 100663376). Each
# shortcut reads "('ACTION', 'TEXT', 'COMPONENT', 'COMPONENT TEXT', 'CONTEXT', 'CONTEXT
# TEXT', [KEYS], [DEFAULT KEYS])".
kglobalaccel_binds() {
    local component
    for component in $(gdbus call --session --dest org.kde.kglobalaccel --object-path /kglobalaccel \
        --method org.kde.KGlobalAccel.allComponents | grep -o "/component/[A-Za-z0-9_]*"); do
        gdbus call --session --dest org.kde.kglobalaccel --object-path "$component" \
            --method org.kde.kglobalaccel.Component.allShortcutInfos |
            grep -q "('$1', '[^']*', '[^']*', '[^']*', '[^']*', '[^']*', \[$2\]" && return 0
    done
    return 1
}

# The items kded6's watcher lists, one a line, as Plasma's tray reads them.
watcher_items() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
        RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'"
}
watcher_lists() { watcher_items | grep -qxF "$1"; }

# The program's item, as it names it.
item_name() { echo "org.kde.StatusNotifierItem-$HUEVISTA_PID-1"; }
