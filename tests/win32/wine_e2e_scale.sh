# At 144 dpi (150 %) the panel is its layout drawn 1.5 times as large, and its controls
# answer where they are drawn; a pick still copies the colour of the very screen pixel
# under the pointer, since captures and pointer positions stay in physical pixels. The
# case has a prefix of its own (CTest's WINEPREFIX) whose LogPixels says 144, so every
# other case keeps 96 dpi. The panel at 144 dpi goes to the build folder as a picture.
# The program's icons are those of 144 dpi too.
WINE_E2E_DPI=144
source "$(dirname "$0")/wine_e2e_lib.sh"

step "the prefix at $WINE_E2E_DPI dpi"
# Wine takes the system dpi from the user's Control Panel\Desktop LogPixels.
"$WINE_SESSION" --prefix "$WINEPREFIX" reg add 'HKCU\Control Panel\Desktop' \
    /v LogPixels /t REG_DWORD /d "$WINE_E2E_DPI" /f >/dev/null 2>&1 ||
    fail "cannot set LogPixels in $WINEPREFIX"
# Saved, and no Wine process of the prefix left that read the old value.
timeout 30 wineserver -w || true

# A desktop where every pixel tells where it is: red is x and green is y, modulo 256.
# A sample taken a pixel (or a scale factor) away from the pointer has another colour.
step "a desktop of coordinates"
convert \( -size 256x256 gradient:black-white -rotate -90 \) \
    \( -size 256x256 gradient:black-white \) \( -size 256x256 xc:'rgb(90,90,90)' \) \
    -combine -depth 8 -write mpr:tile +delete -size "${SCREEN_WIDTH}x$SCREEN_HEIGHT" \
    tile:mpr:tile "$WINE_E2E_WORK/desktop.png"
# display sets the root window's background and exits non-zero all the same: the
# desktop's pixels are what is checked.
display -window root "$WINE_E2E_WORK/desktop.png" || true
readonly SAMPLE_X=201 SAMPLE_Y=151
SAMPLE=$(printf '%02X%02X5A' $((SAMPLE_X % 256)) $((SAMPLE_Y % 256)))
readonly SAMPLE
shows_sample() { [ "$(screen_pixel "$SAMPLE_X" "$SAMPLE_Y")" = "$SAMPLE" ]; }
expect 10 "the desktop does not show $SAMPLE at $SAMPLE_X,$SAMPLE_Y" shows_sample

step "start: the panel at $PANEL_GEOMETRY"
start_huevista
read -r x y width height rest < <(geometry "$PANEL")
import -window root -crop "${width}x$height+$x+$y" +repage "$PWD/wine_e2e_scale-panel.png" ||
    fail "cannot write the panel's picture"
echo "the panel at $WINE_E2E_DPI dpi: $PWD/wine_e2e_scale-panel.png"

step "the panel's icons have the sizes of $WINE_E2E_DPI dpi"
# Wine hands the window's big and small icons to the window manager as _NET_WM_ICON.
has_icon() { xprop -id "$PANEL" _NET_WM_ICON | grep -q "Icon ($1 x $1)"; }
expect 10 "no $(px 32)-pixel icon (SM_CXICON) on the panel" has_icon "$(px 32)"
expect 10 "no $(px 16)-pixel icon (SM_CXSMICON) on the panel" has_icon "$(px 16)"

step "pick with the button"
click_at "$PANEL" "$(px 93)" "$(px 388)"
expect 10 "the overlay did not cover the screen" \
    overlay_placed_at "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT"
expect 10 "the overlay was not shown" overlay_shown
expect 10 "the panel did not move to the lower right" \
    placed_at "$PANEL" "$PICK_X $PICK_Y $PANEL_WIDTH $PANEL_HEIGHT"
expect 10 "the panel is not above the overlay" \
    window_pixel_is "$PANEL" "$(px 5)" "$(px 200)" "$STRIP_PURPLE"

step "sample $SAMPLE_X,$SAMPLE_Y and end the pick"
xdotool mousemove --sync $((SAMPLE_X - 1)) $((SAMPLE_Y - 1))
xdotool mousemove --sync "$SAMPLE_X" "$SAMPLE_Y"
expect 10 "the swatch did not show #$SAMPLE" \
    window_pixel_is "$PANEL" "$(px 100)" "$(px 207)" "$SAMPLE"
xdotool click 1
expect 10 "the overlay stayed after the click" overlay_hidden

step "copy the HTML field"
click_at "$PANEL" "$(px 120)" "$(px 357)"
poll 10 clipboard_is "#$SAMPLE" ||
    fail "the clipboard does not hold #$SAMPLE (it holds '$(clipboard_text)')"

step "close"
click_at "$PANEL" "$(px 13)" "$(px 15)"
expect 15 "the program did not end after the close button" huevista_ended
