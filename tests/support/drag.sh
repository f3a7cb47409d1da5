# A drag that moves a window, for the X11 and the Wine end-to-end cases; it needs
# geometry (geometry.sh), poll (polling.sh) and xdotool.

# drag_window WINDOW X Y DX DY: presses at client (X, Y), moves by (DX, DY) in four steps
# and releases, each step waiting until the window has followed the pointer. The move starts only once the program
# and then the window manager have handled the press, which on a busy machine can be after
# the first motions; a motion that came too early is made again.
drag_window() {
    local window=$1 dx=$4 dy=$5 left top rest x y i tries
    read -r left top rest < <(geometry "$window") || fail "window $window is gone"
    x=$((left + $2))
    y=$((top + $3))
    xdotool mousemove "$x" "$y" mousedown 1
    for i in 1 2 3 4; do
        for tries in 1 2 3 4 5; do
            xdotool mousemove $((x + dx * i / 4 + 1)) $((y + dy * i / 4))
            xdotool mousemove $((x + dx * i / 4)) $((y + dy * i / 4))
            poll 2 window_at "$window" $((left + dx * i / 4)) $((top + dy * i / 4)) && break
        done
    done
    xdotool mouseup 1
}
window_at() { [ "$(geometry "$1" | cut -d' ' -f1,2)" = "$2 $3" ]; }
