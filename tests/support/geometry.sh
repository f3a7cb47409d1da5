# geometry WINDOW: "x y width height state", the position absolute and the state one of
# IsViewable, IsUnMapped, IsUnviewable (from xwininfo).
geometry() {
    # With no id, xwininfo would wait for the user to click a window.
    [ -n "$1" ] || return 1
    xwininfo -id "$1" 2>/dev/null | awk -F: '
        /Absolute upper-left X/ { x = $2 + 0 }
        /Absolute upper-left Y/ { y = $2 + 0 }
        /^ *Width/ { w = $2 + 0 }
        /^ *Height/ { h = $2 + 0 }
        /Map State/ { gsub(/ /, "", $2); s = $2 }
        END { if (s != "") print x, y, w, h, s; else exit 1 }'
}
