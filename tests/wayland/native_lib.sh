# Shared steps of the cases that run the program on its native Wayland backend
# (HUEVISTA_PLATFORM=wayland) in headless sway. The seat has no devices of its own: the
# case drives a virtual pointer (virtual_pointer) and a virtual keyboard (virtual_keyboard)
# of the test's own. Sources lib.sh. NATIVE_LOG, when set, names the file the program's
# output goes to (else the case's work folder, removed at the end).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# --- The output's scale --------------------------------------------------------------------

# NATIVE_SCALE (1 unless the case sets it) is the first output's integer scale: the program
# then counts physical pixels and draws at 96 dpi times it.
readonly SCALE=${NATIVE_SCALE:-1}
if ((SCALE > 1)); then
    swaymsg output HEADLESS-1 scale "$SCALE" >/dev/null || fail "sway did not take scale $SCALE"
fi
# The output in physical pixels, from the header of grim's picture.
read -r OUT_WIDTH OUT_HEIGHT < <(grim -o HEADLESS-1 -t ppm - | head -c 32 | sed -n 2p)
E2E_DPI=$((96 * SCALE))
# A layer surface lies at whole logical units: the rest position rounds down to them. A pick
# puts the panel 60 pixels in from the lower right of the output it ends on.
readonly REST_X=$((PANEL_X / SCALE * SCALE)) REST_Y=$((PANEL_Y / SCALE * SCALE))

# pixel_is X Y RRGGBB: the output shows RRGGBB at physical (X, Y). grim's regions are
# logical; a pixel of one holds SCALE x SCALE physical ones, all alike where this looks.
pixel_is() { screen_pixel_is $(($1 / SCALE)) $(($2 / SCALE)) "$3"; }
pixel() { screen_pixel $(($1 / SCALE)) $(($2 / SCALE)); }

# strip_at X Y: the panel's strip shows at a panel whose top-left is (X, Y).
strip_at() { pixel_is $(($1 + $(px 5))) $(($2 + $(px 200))) "$STRIP_PURPLE"; }

# --- The program ---------------------------------------------------------------------------

# Starts the program on the Wayland backend and waits for its panel at the rest position.
start_native() {
    HUEVISTA_PLATFORM=wayland "$HUEVISTA" >"${NATIVE_LOG:-$E2E_WORK/huevista.log}" 2>&1 &
    HUEVISTA_PID=$!
    E2E_PIDS+=("$HUEVISTA_PID")
    expect 10 "the output does not show the panel's strip at ($REST_X, $REST_Y)" \
        strip_at "$REST_X" "$REST_Y"
    # A native client: XWayland has no window of the program.
    [ -z "$(windows_named "$PANEL_TITLE")" ] || fail "the program made X windows: it runs on X11"
    if grep -q "using X11" "${NATIVE_LOG:-$E2E_WORK/huevista.log}"; then fail "the program fell back to X11"; fi
}

# panel_control NAME X Y: the middle of a control of the panel whose top-left is (X, Y).
panel_control() {
    local left top width height
    read -r left top width height < <(control_rect "$1")
    echo $(($2 + left + width / 2)) $(($3 + top + height / 2))
}

wayland_clipboard_is() { [ "$(timeout 2 wl-paste --no-newline 2>/dev/null)" = "$1" ]; }

# --- The pointer ---------------------------------------------------------------------------

# start_pointer [WIDTH HEIGHT]: a virtual pointer whose moves are in a frame of WIDTH x
# HEIGHT (the output's physical size unless given) stretched over the whole layout: with
# several outputs, give the layout's size.
start_pointer() {
    mkfifo "$E2E_WORK/pointer-in" "$E2E_WORK/pointer-out"
    # The FIFOs are opened in the background process: opening one blocks until the other
    # end is.
    "$WAYLAND_TOOLS/virtual_pointer" "${1:-$OUT_WIDTH}" "${2:-$OUT_HEIGHT}" \
        <"$E2E_WORK/pointer-in" >"$E2E_WORK/pointer-out" &
    E2E_PIDS+=($!)
    exec 7>"$E2E_WORK/pointer-in" 8<"$E2E_WORK/pointer-out"
    local answer
    read -r -t 10 answer <&8 && [ "$answer" = ready ] || fail "the virtual pointer did not start"
}

# pointer COMMAND...: moves or clicks, and waits until the compositor has handled it.
pointer() {
    local answer
    echo "$*" >&7
    read -r -t 5 answer <&8 && [ "$answer" = ok ] || fail "the virtual pointer did not do '$*'"
}

# click_on X Y: a click at (X, Y) of the frame.
click_on() {
    pointer move "$1" "$2"
    pointer click
}

# --- The keyboard --------------------------------------------------------------------------

start_keyboard() {
    mkfifo "$E2E_WORK/keyboard-in" "$E2E_WORK/keyboard-out"
    "$WAYLAND_TOOLS/virtual_keyboard" <"$E2E_WORK/keyboard-in" >"$E2E_WORK/keyboard-out" &
    E2E_PIDS+=($!)
    exec 5>"$E2E_WORK/keyboard-in" 6<"$E2E_WORK/keyboard-out"
    local answer
    read -r -t 10 answer <&6 && [ "$answer" = ready ] || fail "the virtual keyboard did not start"
}

# key COMBO: presses and releases COMBO (Escape, Tab, ctrl+shift+p) and waits until the
# compositor has handled it.
key() {
    local answer
    echo "key $1" >&5
    read -r -t 5 answer <&6 && [ "$answer" = ok ] || fail "the virtual keyboard did not press '$1' ($answer)"
}
