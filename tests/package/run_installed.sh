#!/usr/bin/env bash
# The program as the package installs it, unpacked into a scratch root, run inside
# scripts/x11-session.sh: started by its path, and as a desktop starts it, through the
# desktop entry's Exec line with the root's bin first on PATH. Each time its panel
# appears, carries the window class the entry names, and closes with status 0.
#   run_installed.sh ROOT DESKTOP_FILE
readonly ROOT=$1 DESKTOP=$2
source "$(dirname "$0")/../e2e/lib.sh"

readonly INSTALLED=$ROOT/usr/bin/huevista
desktop_key() { sed -n "s/^$1=//p" "$DESKTOP" | head -n1; }

# check_panel HOW: the running program is the installed one, its panel is up and names
# the class the desktop entry expects; then its close button ends it cleanly.
check_panel() {
    local exe class
    exe=$(readlink -f "/proc/$HUEVISTA_PID/exe")
    [ "$exe" = "$(readlink -f "$INSTALLED")" ] || fail "$1 ran $exe, not the installed program"
    class=$(xprop -id "$PANEL" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
    [ "$class" = "$(desktop_key StartupWMClass)" ] ||
        fail "the panel's class is '$class', the desktop entry expects '$(desktop_key StartupWMClass)'"
    click_control btnClose
    expect_clean_exit 10
}

step "started by its path"
HUEVISTA=$INSTALLED
start_huevista
check_panel "the path"

step "started by the desktop entry's Exec line"
read -r -a words <<<"$(desktop_key Exec)"
[ ${#words[@]} -gt 0 ] || fail "the desktop entry has no Exec line"
# Field codes (%f, %U, ...) stand for files and links; a start from the menu has none.
command=()
for word in "${words[@]}"; do
    [[ "$word" == %? ]] || command+=("$word")
done
{
    echo '#!/usr/bin/env bash'
    printf 'export PATH=%q\n' "$ROOT/usr/bin:$PATH"
    printf 'exec'
    printf ' %q' "${command[@]}"
    echo
} >"$E2E_WORK/launch"
chmod +x "$E2E_WORK/launch"
HUEVISTA=$E2E_WORK/launch
start_huevista
check_panel "the Exec line"
