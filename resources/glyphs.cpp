/*
 * Builds small pictures from rows of text by looking each character up in a palette and writing
 * one pixel for it. The button glyphs go through MakeGlyph, which picks the palette for the
 * enabled or disabled state and attaches the transparent colour, while the zoom picture calls
 * FromRows directly with its own colours. Each call draws a new bitmap, so no state is shared
 * between them.
 */
#include <algorithm>

#include "resources/art.h"

namespace huevista::art {
namespace {

constexpr Pixel kKey = 0xFF00FF;  // transparent
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kDisabled = 0xB4A0C8;  // a pale violet on the purple strip
constexpr Pixel kShade = 0x3C1E5A;     // the strip's purple, darker

// Disabled glyphs lose their shadow as well as their white ink, because 'o' then maps to the key
// colour. The key that fills the '.' pixels must be the same one handed to the Glyph, or the
// background would not match it.
Glyph MakeGlyph(std::initializer_list<std::string_view> rows, bool enabled) {
    const Pixel ink = enabled ? kWhite : kDisabled;
    return {FromRows(rows, {{'.', kKey}, {'#', ink}, {'o', enabled ? kShade : kKey}}), kKey};
}

}  // namespace

// Needs at least one row, since the width is read through the iterator that max_element returns.
Bitmap FromRows(std::initializer_list<std::string_view> rows,
                std::initializer_list<PaletteEntry> palette) {
    // The longest row sets the width, so no row can write past the right edge; pixels beyond the
    // end of a shorter row are left as the bitmap was created.
    const auto width = std::max_element(rows.begin(), rows.end(), [](auto a, auto b) {
                           return a.size() < b.size();
                       })->size();
    Bitmap picture(static_cast<int>(width), static_cast<int>(rows.size()));
    int y = 0;
    for (const std::string_view row : rows) {
        for (std::size_t x = 0; x < row.size(); ++x) {
            // The search does not stop at a match, so the last entry wins if a symbol is listed
            // twice. A character missing from the palette leaves its pixel unwritten.
            for (const PaletteEntry& entry : palette)
                if (entry.symbol == row[x]) picture.setPixel(static_cast<int>(x), y, entry.pixel);
        }
        ++y;
    }
    return picture;
}

// The pictures keep one row a line.
// clang-format off
Glyph CloseGlyph(bool enabled) {
    return MakeGlyph({"............",
                      ".##......##.",
                      ".###....###o",
                      "..###..###o.",
                      "...######o..",
                      "....####o...",
                      "....####o...",
                      "...######o..",
                      "..###oo###o.",
                      ".###o...###o",
                      ".##o.....##o",
                      "..o.......o."},
                     enabled);
}

Glyph MinimizeGlyph(bool enabled) {
    return MakeGlyph({"............",
                      "............",
                      "............",
                      "............",
                      "............",
                      "............",
                      "............",
                      "............",
                      ".#########..",
                      ".#########o.",
                      "..ooooooooo.",
                      "............"},
                     enabled);
}

Glyph HelpGlyph(bool enabled) {
    return MakeGlyph({"...#####....",
                      "..#######...",
                      ".###ooo###..",
                      ".##o...###o.",
                      "..o...###o..",
                      ".....###o...",
                      "....###o....",
                      "....##o.....",
                      ".....o......",
                      "....##......",
                      "....##o.....",
                      ".....oo....."},
                     enabled);
}

// Here '.' is an opaque light grey, not a transparent key, because the result is a plain Bitmap.
Bitmap ZoomPicture() {
    return FromRows({".....#####.......",
                     "...##wwwww##.....",
                     "..#wwwwwwwww#....",
                     ".#wwwwwwwwwww#...",
                     ".#wwwwwwwwwww#...",
                     "#wwwwwwwwwwwww#..",
                     "#wwwwwwwwwwwww#..",
                     "#wwwwwwwwwwwww#..",
                     ".#wwwwwwwwwww#...",
                     ".#wwwwwwwwwww#...",
                     "..#wwwwwwwww##...",
                     "...##wwwww####...",
                     ".....#####.####..",
                     "............####.",
                     ".............####",
                     "..............##."},
                    {{'.', 0xF0F0F0}, {'#', 0x184F84}, {'w', 0xFFFFFF}});
}

// clang-format on
}  // namespace huevista::art
