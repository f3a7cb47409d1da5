/*
 * Draws the icon from proportions of the requested size, painting back to front so that the
 * crosshair ends up over the filled ring.
 */
#include <algorithm>

#include "resources/art.h"
#include "toolkit/canvas.h"

namespace huevista::art {

// A purple tile with a white lens ring around a picked orange, and the crosshair.
Bitmap ProgramIcon(int size) {
    constexpr Color kPurple = MakeColor(102, 51, 153);
    constexpr Color kDarkPurple = MakeColor(60, 30, 90);
    constexpr Color kOrange = MakeColor(255, 199, 60);
    Bitmap icon(size, size);
    Canvas canvas(icon);
    canvas.fillRect({0, 0, size, size}, kPurple);
    canvas.frameRect({0, 0, size, size}, kDarkPurple);
    // Multiplying before dividing keeps the inset close at small sizes: 20 gives 60 / 16 = 3. The
    // ring stays at least one pixel wide below size 16.
    const int inset = size * 3 / 16;
    const int ring = std::max(1, size / 16);
    canvas.ellipse({inset, inset, size - inset, size - inset}, {colors::kWhite, ring}, kOrange);
    const int middle = size / 2;
    const int reach = size / 5;
    canvas.line({middle - reach, middle}, {middle + reach + 1, middle}, {kDarkPurple, 1});
    canvas.line({middle, middle - reach}, {middle, middle + reach + 1}, {kDarkPurple, 1});
    return icon;
}

}  // namespace huevista::art
