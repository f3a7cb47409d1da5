# The test's own services on the session bus for the Wayland cases: the stand-in portal
# (fake_portal.py) and tray watcher (fake_watcher.py), what they saw, and the program's
# tray item. Sourced after lib.sh, whose spawn, stop, poll and fail it uses.

SERVICES_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly SERVICES_DIR
readonly TEST_PORTAL=org.huevista.TestPortal WATCHER=org.kde.StatusNotifierWatcher

# bus_owned NAME: whether NAME has an owner on the session bus.
bus_owned() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null |
        grep -q 'boolean true'
}
bus_free() { ! bus_owned "$1"; }

# --- The portal --------------------------------------------------------------------------

# start_portal OPTION...: the stand-in portal with fake_portal.py's options; sets PORTAL_PID
# once it answers (it takes its control name last). Each portal writes its events to a log
# of its own, PORTAL_LOG.
PORTALS_STARTED=0
start_portal() {
    PORTALS_STARTED=$((PORTALS_STARTED + 1))
    PORTAL_LOG=$E2E_WORK/portal-$PORTALS_STARTED.log
    spawn "$SERVICES_DIR/fake_portal.py" --log "$PORTAL_LOG" "$@"
    PORTAL_PID=$!
    poll 10 bus_owned "$TEST_PORTAL" || fail "the test portal ($*) did not start"
}

# A portal that has gone has given up its names, so the next one can take them.
stop_portal() {
    stop "$PORTAL_PID"
    poll 5 bus_free org.freedesktop.portal.Desktop || fail "the test portal kept its name"
}

# What the running portal saw, one tab-separated line each (fake_portal.py lists the kinds).
portal_events() { cat "$PORTAL_LOG"; }

# portal_saw FIELD...: whether the portal recorded an event whose fields match the glob
# patterns FIELD..., one for one.
portal_saw() {
    local wanted line
    wanted=$(IFS=$'\t' && echo "$*")
    while IFS= read -r line; do
        # shellcheck disable=SC2053 # a glob on purpose
        [[ $line == $wanted ]] && return 0
    done < <(portal_events)
    return 1
}

# portal_field N FIELD...: field N (from 1) of the last event matching FIELD... .
portal_field() {
    local n=$1 line found=""
    shift
    local wanted
    wanted=$(IFS=$'\t' && echo "$*")
    while IFS= read -r line; do
        # shellcheck disable=SC2053
        [[ $line == $wanted ]] && found=$line
    done < <(portal_events)
    [ -n "$found" ] && cut -f"$n" <<<"$found"
}

# portal_activate ID: the desktop's press of shortcut ID; prints to how many sessions it
# went.
portal_activate() {
    gdbus call --session --dest "$TEST_PORTAL" --object-path /org/huevista/TestPortal \
        --method org.huevista.TestPortal.Activate "$1" | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}

# portal_activate_session SESSION ID: a press sent to SESSION's owner even if it was closed.
portal_activate_session() {
    gdbus call --session --dest "$TEST_PORTAL" --object-path /org/huevista/TestPortal \
        --method org.huevista.TestPortal.ActivateSession "$1" "$2" >/dev/null
}

# bus_ping NAME: a round trip to NAME; every message sent to it before has been handled
# once it answers.
bus_ping() {
    dbus-send --session --print-reply --reply-timeout=5000 --dest="$1" / \
        org.freedesktop.DBus.Peer.Ping >/dev/null
}

# --- The program with them ---------------------------------------------------------------

tick_shown() { control_has cbHotKeyBox "$TICK_GREEN"; }

# pick_by_press COLOUR: the desktop's press of the bound shortcut starts a pick that
# samples the portal's picture, all COLOUR; a click ends it.
pick_by_press() {
    [ "$(portal_activate pick)" = 1 ] || fail "the portal had no session bound to 'pick'"
    wait_for_pick_panel
    # shellcheck disable=SC2046
    xdotool mousemove $(away_from_panel)
    expect 5 "the swatch shows $(swatch_pixel || true), not the portal's picture" swatch_is "$1"
    end_pick
}

# A click away from the panel ends a pick.
end_pick() {
    # shellcheck disable=SC2046
    xdotool mousemove $(away_from_panel) click 1
    expect 5 "the overlay did not go away" overlay_gone
}

# --- The tray watcher --------------------------------------------------------------------

# Starts fake_watcher.py and waits until it owns the watcher's name; sets WATCHER_PID.
start_watcher() {
    spawn "$SERVICES_DIR/fake_watcher.py"
    WATCHER_PID=$!
    poll 10 bus_owned "$WATCHER" || fail "the test watcher did not start"
}

stop_watcher() {
    stop "$WATCHER_PID"
    poll 5 bus_free "$WATCHER" || fail "the test watcher kept its name"
}

# The watcher's list of items, one a line, as a desktop's panel reads it.
watcher_items() {
    gdbus call --session --dest "$WATCHER" --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get "$WATCHER" RegisteredStatusNotifierItems |
        grep -o "'[^']*'" | tr -d "'"
}
watcher_lists() { watcher_items | grep -qxF "$1"; }

# The program's item: its bus name and what a panel reads from it.
item_name() { echo "org.kde.StatusNotifierItem-$HUEVISTA_PID-1"; }
item_facts() { "$SERVICES_DIR/bus_probe.py" item "$(item_name)"; }
