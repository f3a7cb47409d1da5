#!/usr/bin/env bash
# The panel's labels are drawn whatever fonts the system has: with none at all (our
# built-in face, and one line on stderr saying so), and with only DejaVu's math face
# beside DejaVu Sans and no alias rules (DejaVu Sans, as the math face's cell would leave
# every label's text below its box).
source "$(dirname "$0")/lib.sh"

FONTS_DIR=$(cd "$(dirname "$0")/../fonts" && pwd)
readonly FONTS_DIR MATH_FACE=/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf
readonly NO_FONT_MESSAGE="no installed font can draw"

# The captions' boxes on the panel at 96 dpi: left top width height.
declare -rA LABEL=(
    [R]="40 235 11 13" [G]="40 255 12 13" [B]="40 276 11 13"
    [Delphi]="40 302 35 13" [C++]="40 326 25 13" [HTML]="40 350 35 13"
    [H]="104 235 11 13" [S]="104 255 11 13" [L]="104 276 10 13" [16]="123 148 15 13"
)

# label_has_text NAME: whether the label's box holds a dark pixel of black text on the
# light panel, anti-aliased or not: every channel below 60 (upper-case hex, so the text
# comparison orders them as numbers).
label_has_text() {
    local left top width height x y rest
    read -r left top width height <<<"${LABEL[$1]}"
    read -r x y rest < <(geometry "$PANEL") || return 1
    "$E2E_TOOLS/root_pixels" $((x + $(px "$left"))) $((y + $(px "$top"))) \
        "$(px "$width")" "$(px "$height")" |
        awk 'substr($1, 1, 2) < "60" && substr($1, 3, 2) < "60" && substr($1, 5, 2) < "60" {
                 dark = 1 } END { exit !dark }'
}

said_no_font() { grep -c "$NO_FONT_MESSAGE" "$E2E_WORK/huevista.log" || true; }

# run_with FONTCONFIG_FILE TIMES_SAID: starts the program seeing only those fonts,
# expects text in every label, closes it, and expects the missing fonts said TIMES_SAID.
run_with() {
    export FONTCONFIG_FILE=$1
    start_huevista
    local name
    for name in "${!LABEL[@]}"; do
        expect 5 "the label '$name' shows no text" label_has_text "$name"
    done
    click_control btnClose
    expect_clean_exit 10
    [ "$(said_no_font)" -eq "$2" ] ||
        fail "the missing fonts were said $(said_no_font) times, expected $2"
}

step "no fonts at all: the built-in face draws, and the user is told once"
run_with "$FONTS_DIR/no-fonts.conf" 1

step "the math face and DejaVu Sans without alias rules: DejaVu Sans draws"
if [ -e "$MATH_FACE" ]; then
    run_with "$FONTS_DIR/math-and-sans.conf" 0
else
    echo "skipped: DejaVu's math face (fonts-dejavu-extra) is not installed"
fi
