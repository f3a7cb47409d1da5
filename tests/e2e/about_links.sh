#!/usr/bin/env bash
# The About window's links go to a stand-in xdg-open first in PATH. Without a desktop
# environment xdg-open runs the browser in the foreground and lives as long as it does:
# the program keeps answering meanwhile, leaves the launcher detached, and shows the link
# visited. A link the desktop refuses stays unvisited.
source "$(dirname "$0")/lib.sh"

readonly VISITED=800080
readonly LAUNCHES=$E2E_WORK/launches MODE=$E2E_WORK/xdg-open-mode
find_about() { windows_named "$ABOUT_TITLE" | head -n1 | grep .; }

# The stand-in writes its process id and link, one launch a line, then does what MODE
# says: "browser" lives 20 s as a browser in the foreground would, "refuse" exits with 3.
install_xdg_open() {
    mkdir -p "$E2E_WORK/bin"
    cat >"$E2E_WORK/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$\$ \$*" >>'$LAUNCHES'
[ "\$(cat '$MODE')" = refuse ] && exit 3
exec sleep 20
EOF
    chmod +x "$E2E_WORK/bin/xdg-open"
    export PATH="$E2E_WORK/bin:$PATH"
}

open_about() {
    click_control btnHelp
    ABOUT=$(wait_for_window 5 find_about) || fail "no About window"
    expect 5 "the About window was not mapped" is_viewable "$ABOUT"
    expect 5 "the About window's strip is not painted" window_pixel_is "$ABOUT" 10 50 "$STRIP_PURPLE"
    expect 5 "the About window does not have the focus" \
        sh -c "[ \"\$(xdotool getwindowfocus)\" = $ABOUT ]"
}

# link_rect NAME: a link's client rectangle in the About window at E2E_DPI.
link_rect() {
    local left top width height
    case $1 in
        web) read -r left top width height <<<"56 128 165 13" ;;
        support) read -r left top width height <<<"56 162 191 13" ;;
    esac
    echo "$(px "$left") $(px "$top") $(px "$width") $(px "$height")"
}

launched_after() { [ "$(wc -l <"$LAUNCHES")" -gt "$1" ]; }

# click_link NAME: clicks a link's first letters and prints the process id of the
# launch it caused, once the stand-in has written it.
click_link() {
    local left top width height before
    read -r left top width height < <(link_rect "$1")
    before=$(wc -l <"$LAUNCHES")
    click_at "$ABOUT" $((left + $(px 12))) $((top + height / 2))
    poll 5 launched_after "$before" || fail "the $1 link was not handed to xdg-open"
    tail -n1 "$LAUNCHES" | cut -d' ' -f1
}

# link_shows NAME COLOUR: whether COLOUR appears in a link's rectangle.
link_shows() {
    # shellcheck disable=SC2046
    window_area_has "$ABOUT" $(link_rect "$1") "$2"
}

# The descriptors a process holds, by number.
descriptors() { find "/proc/$1/fd" -mindepth 1 -printf '%f\n' | sort -n | xargs; }

alive() { [ -e "/proc/$1" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat")" != Z ]; }

install_xdg_open
: >"$LAUNCHES"
start_huevista

step "while the browser runs, Esc still closes the About window"
open_about
echo browser >"$MODE"
launcher=$(click_link web)
E2E_PIDS+=("$launcher")
grep -q " https://www.norvale.example/huevista\$" "$LAUNCHES" ||
    fail "xdg-open was given '$(tail -n1 "$LAUNCHES")'"
xdotool key Escape
expect 10 "Esc did not close the About window" is_unmapped "$ABOUT"
alive "$launcher" || fail "the About window closed only once the browser had ended"

step "the launcher is left detached: not our child, none of our descriptors"
[ "$(awk '{ print $4 }' "/proc/$launcher/stat")" != "$HUEVISTA_PID" ] ||
    fail "the launcher is the program's child"
! pgrep -P "$HUEVISTA_PID" >/dev/null || fail "the program has children: $(pgrep -P "$HUEVISTA_PID")"
[ "$(descriptors "$launcher")" = "0 1 2" ] ||
    fail "the launcher holds descriptors $(descriptors "$launcher"), not only the standard three"

step "the link the desktop took shows as visited"
open_about
expect 5 "the web link is not shown visited" link_shows web "$VISITED"

step "a link the desktop refuses stays unvisited"
echo refuse >"$MODE"
click_link support >/dev/null
grep -q " mailto:support@norvale.example\$" "$LAUNCHES" ||
    fail "xdg-open was given '$(tail -n1 "$LAUNCHES")'"
# Esc comes after the click, so once the window closes the click has been answered.
xdotool key Escape
expect 10 "Esc did not close the About window" is_unmapped "$ABOUT"
open_about
expect 5 "the support link is not drawn" link_shows support "$STRIP_PURPLE"
! link_shows support "$VISITED" || fail "the refused link shows as visited"
is_viewable "$PANEL" || fail "the panel went away"
