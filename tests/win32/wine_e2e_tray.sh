# The tray icon docks in the tray host; the minimise button hides the panel to it, and a
# click on the icon brings the panel back.
source "$(dirname "$0")/wine_e2e_lib.sh"

tray_panel() { first_window --onlyvisible --class trayer; }
# Wine's icon window belongs to its explorer.exe, embedded somewhere below the tray's panel.
icon_docked() { xwininfo -tree -id "$(tray_panel)" | grep -q '"explorer.exe"'; }
icon_window() {
    xwininfo -tree -id "$(tray_panel)" |
        awk '/"explorer.exe"/ { print $1; exit }'
}

step "start"
start_huevista
expect 20 "the tray icon did not dock in trayer" icon_docked

step "minimise to the tray"
click_at "$PANEL" 13 41
expect 10 "the panel did not hide" is_hidden "$PANEL"

step "click the tray icon"
# On a busy machine Wine's icon may take a click before it listens for one; a click on
# the icon while the panel is back changes nothing, so the click is repeated until the
# panel shows.
for attempt in 1 2 3; do
    icon=$(icon_window)
    [ -n "$icon" ] || fail "the tray icon's window is gone"
    click_at "$icon" 8 8
    poll 5 is_viewable "$PANEL" && break
    step "no answer to click $attempt"
done
expect 1 "the panel did not come back from the tray" is_viewable "$PANEL"
