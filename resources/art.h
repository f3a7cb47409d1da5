#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/bitmap.h"
#include "toolkit/glyph_button.h"

namespace huevista::art {

// Pictures drawn for the program, kept as text: one character a pixel.
Glyph CloseGlyph(bool enabled);
Glyph MinimizeGlyph(bool enabled);
Glyph HelpGlyph(bool enabled);
Bitmap ZoomPicture();          // 17 x 16: a magnifying glass, beside the slider
Bitmap ProgramIcon(int size);  // the program's icon, drawn at any size, square
Bitmap Logo();                 // 124 x 125, for the About window

// One picture from rows of characters and the pixel each character stands for.
struct PaletteEntry {
    char symbol;
    Pixel pixel;
};
Bitmap FromRows(std::initializer_list<std::string_view> rows,
                std::initializer_list<PaletteEntry> palette);

}  // namespace huevista::art
