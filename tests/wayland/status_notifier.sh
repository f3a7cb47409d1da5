#!/usr/bin/env bash
# The tray icon as a StatusNotifierItem, with the test's stand-in watcher: the item
# registers, a panel reads its tooltip and pixmaps from it, a click on it (Activate) brings
# back the panel the minimise glyph hid, and a watcher started anew gets the item again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/services.sh"

# What a desktop's panel reads from the item, as bus_probe.py item prints it.
readonly ITEM_FACTS=(
    $'Category\tApplicationStatus' $'Id\thuevista' $'Title\tHuevista' $'Status\tActive'
    $'ItemIsMenu\tfalse' $'ToolTipTitle\tNorvale Huevista'
)

# Every pixmap is a square ARGB picture that shows something, and there is at least one.
pixmaps_usable() {
    local pixmaps
    pixmaps=$(grep $'^IconPixmap\t' <<<"$1") || fail "the item has no IconPixmap"
    grep -v ' ok$' <<<"$pixmaps" && fail "unusable pixmaps (width, height, why) above"
    return 0
}

check_item_facts() {
    local facts fact
    facts=$(item_facts) || fail "the item's properties cannot be read"
    for fact in "${ITEM_FACTS[@]}"; do
        grep -qxF "$fact" <<<"$facts" || fail "the item lacks '${fact/$'\t'/ = }'; it has:"$'\n'"$facts"
    done
    pixmaps_usable "$facts"
}

# Hidden by the minimise glyph, the panel comes back with a click on the item.
activate_brings_panel_back() {
    click_control btnMinimize
    expect 5 "the minimise glyph did not hide the panel" is_unmapped "$PANEL"
    gdbus call --session --dest "$(item_name)" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null ||
        fail "the item did not answer Activate"
    expect 5 "Activate did not bring the panel back" is_viewable "$PANEL"
    expect 5 "the panel came back unpainted" panel_pixel_is "$(px 5)" "$(px 200)" "$STRIP_PURPLE"
}

start_watcher
start_huevista
ITEM="$(item_name)/StatusNotifierItem"
expect 10 "the item did not register with the watcher" watcher_lists "$ITEM"

step "a panel reads the item's tooltip, pixmaps and kind"
check_item_facts

step "a click on the item brings back the minimised panel"
activate_brings_panel_back

step "a watcher started anew gets the item again"
stop_watcher
start_watcher
expect 10 "the item did not register with the new watcher" watcher_lists "$ITEM"
check_item_facts
activate_brings_panel_back
