// The built-in face: printable ASCII drawn by us on a 5 x 9 grid, one string a glyph with
// its rows separated by spaces, '#' for ink; rows left out are blank. Rows 0 to 6 stand
// above the baseline, 7 and 8 hold the descenders. Glyphs are spaced by their ink, one
// blank column after each, so narrow letters take little room as in a proportional face.
#include "platform/text/builtin_font.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace huevista {
namespace {

constexpr int kColumns = 5;
constexpr int kRows = 9;
constexpr int kRowsAboveBaseline = 7;
// The cell at the natural size: a blank row above the capitals, then the grid, then a row
// for the underline.
constexpr int kAscentRows = 8;
constexpr int kDescentRows = 3;
constexpr int kCellRows = kAscentRows + kDescentRows;
constexpr int kSpaceColumns = 3;

constexpr std::string_view kGlyphs[] = {
    "",                                                       // space
    "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..",              // !
    ".#.#. .#.#.",                                            // "
    ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#.",              // #
    "..#.. .#### #.#.. .###. ..#.# ####. ..#..",              // $
    "##... ##..# ...#. ..#.. .#... #..## ...##",              // %
    ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#",              // &
    "..#.. ..#.. .#...",                                      // '
    "...#. ..#.. .#... .#... .#... ..#.. ...#.",              // (
    ".#... ..#.. ...#. ...#. ...#. ..#.. .#...",              // )
    "..... ..#.. #.#.# .###. #.#.# ..#..",                    // *
    "..... ..#.. ..#.. ##### ..#.. ..#..",                    // +
    "..... ..... ..... ..... ..... .##.. ..#.. .#...",        // ,
    "..... ..... ..... #####",                                // -
    "..... ..... ..... ..... ..... .##.. .##..",              // .
    "..... ....# ...#. ..#.. .#... #....",                    // /
    ".###. #...# #..## #.#.# ##..# #...# .###.",              // 0
    "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",              // 1
    ".###. #...# ....# ...#. ..#.. .#... #####",              // 2
    "##### ...#. ..#.. ...#. ....# #...# .###.",              // 3
    "...#. ..##. .#.#. #..#. ##### ...#. ...#.",              // 4
    "##### #.... ####. ....# ....# #...# .###.",              // 5
    "..##. .#... #.... ####. #...# #...# .###.",              // 6
    "##### ....# ...#. ..#.. .#... .#... .#...",              // 7
    ".###. #...# #...# .###. #...# #...# .###.",              // 8
    ".###. #...# #...# .#### ....# ...#. .##..",              // 9
    "..... .##.. .##.. ..... .##.. .##..",                    // :
    "..... .##.. .##.. ..... .##.. ..#.. .#...",              // ;
    "...#. ..#.. .#... #.... .#... ..#.. ...#.",              // <
    "..... ..... ##### ..... #####",                          // =
    ".#... ..#.. ...#. ....# ...#. ..#.. .#...",              // >
    ".###. #...# ....# ...#. ..#.. ..... ..#..",              // ?
    ".###. #...# ....# .##.# #.#.# #.#.# .###.",              // @
    ".###. #...# #...# ##### #...# #...# #...#",              // A
    "####. #...# #...# ####. #...# #...# ####.",              // B
    ".###. #...# #.... #.... #.... #...# .###.",              // C
    "###.. #..#. #...# #...# #...# #..#. ###..",              // D
    "##### #.... #.... ####. #.... #.... #####",              // E
    "##### #.... #.... ####. #.... #.... #....",              // F
    ".###. #...# #.... #.### #...# #...# .####",              // G
    "#...# #...# #...# ##### #...# #...# #...#",              // H
    ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",              // I
    "..### ...#. ...#. ...#. ...#. #..#. .##..",              // J
    "#...# #..#. #.#.. ##... #.#.. #..#. #...#",              // K
    "#.... #.... #.... #.... #.... #.... #####",              // L
    "#...# ##.## #.#.# #.#.# #...# #...# #...#",              // M
    "#...# #...# ##..# #.#.# #..## #...# #...#",              // N
    ".###. #...# #...# #...# #...# #...# .###.",              // O
    "####. #...# #...# ####. #.... #.... #....",              // P
    ".###. #...# #...# #...# #.#.# #..#. .##.#",              // Q
    "####. #...# #...# ####. #.#.. #..#. #...#",              // R
    ".#### #.... #.... .###. ....# ....# ####.",              // S
    "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",              // T
    "#...# #...# #...# #...# #...# #...# .###.",              // U
    "#...# #...# #...# #...# #...# .#.#. ..#..",              // V
    "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",              // W
    "#...# #...# .#.#. ..#.. .#.#. #...# #...#",              // X
    "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",              // Y
    "##### ....# ...#. ..#.. .#... #.... #####",              // Z
    ".###. .#... .#... .#... .#... .#... .###.",              // [
    "..... #.... .#... ..#.. ...#. ....#",                    // backslash
    ".###. ...#. ...#. ...#. ...#. ...#. .###.",              // ]
    "..#.. .#.#. #...#",                                      // ^
    "..... ..... ..... ..... ..... ..... ..... #####",        // _
    ".#... ..#..",                                            // `
    "..... ..... .###. ....# .#### #...# .####",              // a
    "#.... #.... #.##. ##..# #...# #...# ####.",              // b
    "..... ..... .###. #.... #.... #...# .###.",              // c
    "....# ....# .##.# #..## #...# #...# .####",              // d
    "..... ..... .###. #...# ##### #.... .###.",              // e
    "..##. .#..# .#... ###.. .#... .#... .#...",              // f
    "..... ..... .#### #...# #...# #...# .#### ....# .###.",  // g
    "#.... #.... #.##. ##..# #...# #...# #...#",              // h
    "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.",              // i
    "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##..",  // j
    "#.... #.... #..#. #.#.. ##... #.#.. #..#.",              // k
    ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",              // l
    "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#",              // m
    "..... ..... #.##. ##..# #...# #...# #...#",              // n
    "..... ..... .###. #...# #...# #...# .###.",              // o
    "..... ..... ####. #...# #...# #...# ####. #.... #....",  // p
    "..... ..... .#### #...# #...# #...# .#### ....# ....#",  // q
    "..... ..... #.##. ##..# #.... #.... #....",              // r
    "..... ..... .#### #.... .###. ....# ####.",              // s
    ".#... .#... ###.. .#... .#... .#..# ..##.",              // t
    "..... ..... #...# #...# #...# #..## .##.#",              // u
    "..... ..... #...# #...# #...# .#.#. ..#..",              // v
    "..... ..... #...# #...# #.#.# #.#.# .#.#.",              // w
    "..... ..... #...# .#.#. ..#.. .#.#. #...#",              // x
    "..... ..... #...# #...# #...# #...# .#### ....# .###.",  // y
    "..... ..... ##### ...#. ..#.. .#... #####",              // z
    "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#.",              // {
    "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",              // |
    ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#...",              // }
    "..... ..... .#... #.#.# ...#.",                          // ~
};
// Every glyph is rows of five '.' or '#', one space between rows.
constexpr bool WellFormed(std::string_view glyph) {
    if (glyph.size() > kRows * (kColumns + 1) - 1) return false;
    for (std::size_t i = 0; i < glyph.size(); ++i) {
        const bool between = i % (kColumns + 1) == kColumns;
        if (between ? glyph[i] != ' ' : glyph[i] != '.' && glyph[i] != '#') return false;
    }
    return glyph.empty() || glyph.size() % (kColumns + 1) == kColumns;
}
constexpr bool AllWellFormed() {
    for (std::string_view glyph : kGlyphs)
        if (!WellFormed(glyph)) return false;
    return true;
}
static_assert(AllWellFormed());
constexpr char32_t kFirstCharacter = U' ';
constexpr char32_t kLastCharacter = kFirstCharacter + std::size(kGlyphs) - 1;
static_assert(kLastCharacter == U'~');
// Anything else: an empty box, as a face shows a character it lacks.
constexpr std::string_view kMissingGlyph = "##### #...# #...# #...# #...# #...# #####";
static_assert(WellFormed(kMissingGlyph));

// Whether the grid cell (column, row) of a glyph is inked.
bool Inked(std::string_view glyph, int column, int row) {
    const std::size_t at = static_cast<std::size_t>(row * (kColumns + 1) + column);
    return at < glyph.size() && glyph[at] == '#';
}

// The glyph's inked columns, first and last; first > last when it has none.
std::pair<int, int> InkedColumns(std::string_view glyph) {
    int first = kColumns, last = -1;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (Inked(glyph, column, row)) {
                first = std::min(first, column);
                last = std::max(last, column);
            }
    return {first, last};
}

std::string_view GlyphOf(char32_t character) {
    if (character < kFirstCharacter || character > kLastCharacter) return kMissingGlyph;
    return kGlyphs[character - kFirstCharacter];
}

}  // namespace

BuiltInFont::BuiltInFont(const FontSpec& request) : RasterFont(request) {
    const double layoutScale = (request.dpi > 0 ? request.dpi : 96) / 96.0;
    if (request.height < 0) {
        // The em as asked, in whole grid cells: 11 pixels of em draw the grid one to one.
        const int em = static_cast<int>(std::lround(-request.height * layoutScale));
        scale_ = std::max(1, static_cast<int>(std::lround(em / double{kCellRows})));
        metrics_ = {kAscentRows * scale_, kDescentRows * scale_};
    } else {
        // A cell height is kept exactly; what the grid leaves over is shared above and below.
        const int cell =
            std::max(1, static_cast<int>(std::lround((request.height == 0 ? 16 : request.height) *
                                                     layoutScale)));
        scale_ = std::max(1, cell / kCellRows);
        const int spare = cell - kCellRows * scale_;
        metrics_.ascent = kAscentRows * scale_ + spare / 2;
        metrics_.descent = cell - metrics_.ascent;
    }
    underline_ = {scale_, scale_};
}

RasterGlyph BuiltInFont::rasterise(char32_t character) {
    const std::string_view grid = GlyphOf(character);
    // Plain variables, not a structured binding: the lambda below captures `first`.
    const std::pair<int, int> columns = InkedColumns(grid);
    const int first = columns.first, last = columns.second;
    RasterGlyph glyph;
    if (first > last) {
        glyph.advance = kSpaceColumns * scale_;
        return glyph;
    }
    const int inkColumns = last - first + 1;
    // Bold thickens every stroke by a pixel to the right, as GDI's emboldening does.
    const int extra = request().bold ? 1 : 0;
    glyph.width = inkColumns * scale_ + extra;
    glyph.height = kRows * scale_;
    glyph.top = kRowsAboveBaseline * scale_;
    glyph.advance = (inkColumns + 1) * scale_ + extra;
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const auto inkedAt = [&](int px) {
                return px >= 0 && px < inkColumns * scale_ &&
                       Inked(grid, first + px / scale_, y / scale_);
            };
            if (inkedAt(x) || (extra > 0 && inkedAt(x - 1)))
                glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = 255;
        }
    return glyph;
}

}  // namespace huevista
