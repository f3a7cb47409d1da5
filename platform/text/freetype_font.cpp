// Sizing and rasterising with FreeType:
// - sizes a face from a GDI font height: a negative height is the em in pixels, a
//   positive one the whole cell, usWinAscent + usWinDescent of the OS/2 table (the hhea
//   ascender and descender when a face has none), as GDI's font mapper does;
// - reports ascent and descent as GDI's TEXTMETRIC would: those win metrics scaled and
//   rounded;
// - rasterises anti-aliased 8-bit glyphs, emboldening or slanting a face that lacks the
//   requested style (FT_GlyphSlot_Embolden, FT_GlyphSlot_Oblique);
// - falls back to the nearest strike of a face that has only bitmaps;
// - tells whether a face can draw plain text at all (its glyphs and its proportions);
// - reads the font file as FreeType asks for its parts, rather than mapping it: FreeType
//   copies the tables it keeps, and the rest of the file never counts in the program's
//   memory (a mapped file's pages would stay resident after the first frame, and the
//   system maps pages around each one read).
// Follows the FreeType 2 API reference and the OpenType OS/2 and post tables.
#include "platform/text/freetype_font.h"

#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace huevista {
namespace {

// What a height of 0 asks for: GDI's mapper picks a default size, a cell of about this.
constexpr int kDefaultCellHeight = 16;
// Far beyond any layout; keeps a stray height from asking FreeType for absurd sizes.
constexpr int kLargestEm = 2048;
// Text faces have cells of about 1.1 to 1.5 ems. A cell beyond these bounds belongs to a
// face made for something else (a math face's cell is over 4 ems): text sized by its em
// would be lost in a box laid out for a text face, or spill out of it.
constexpr double kSmallestCellPerEm = 0.8;
constexpr double kLargestCellPerEm = 2.0;
// Every text the program draws is made of these.
constexpr char32_t kFirstPlainCharacter = U' ';
constexpr char32_t kLastPlainCharacter = U'~';

struct VerticalExtent {
    double ascent;   // font units above the baseline
    double descent;  // font units below it
};

VerticalExtent WinExtent(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
        return {static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent)};
    if (face->ascender - face->descender > 0)
        return {static_cast<double>(face->ascender), -static_cast<double>(face->descender)};
    return {0.8 * face->units_per_EM, 0.2 * face->units_per_EM};
}

int RoundPixels(double value) {
    return static_cast<int>(std::lround(value));
}
int RoundPixels26Dot6(FT_Pos value) {
    return RoundPixels(static_cast<double>(value) / 64.0);
}

const unsigned char* BitmapRow(const FT_Bitmap& bitmap, unsigned y) {
    // A negative pitch means the rows lie bottom-up in memory.
    if (bitmap.pitch >= 0) return bitmap.buffer + y * static_cast<unsigned>(bitmap.pitch);
    return bitmap.buffer + (bitmap.rows - 1 - y) * static_cast<unsigned>(-bitmap.pitch);
}

bool CopyCoverage(const FT_Bitmap& bitmap, RasterGlyph& glyph) {
    const auto mode = static_cast<FT_Pixel_Mode>(bitmap.pixel_mode);
    if (mode != FT_PIXEL_MODE_GRAY && mode != FT_PIXEL_MODE_MONO && mode != FT_PIXEL_MODE_BGRA)
        return false;
    const unsigned grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1u : 1u;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.rows, 0);
    std::uint8_t* out = glyph.coverage.data();
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* in = BitmapRow(bitmap, y);
        for (unsigned x = 0; x < bitmap.width; ++x, ++out) {
            if (mode == FT_PIXEL_MODE_GRAY)
                *out = static_cast<std::uint8_t>(in[x] * 255u / grays);
            else if (mode == FT_PIXEL_MODE_MONO)
                *out = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
            else
                *out = in[x * 4 + 3];  // colour glyphs: their alpha is the coverage
        }
    }
    return true;
}

// The size fontconfig hears of; it only tells bitmap strikes and optical sizes apart,
// so a cell height passes for an em.
double PatternPixelSize(const FontSpec& request) {
    const int height = request.height == 0 ? kDefaultCellHeight : std::abs(request.height);
    return height * request.dpi / 96.0;
}

}  // namespace

std::unique_ptr<FreeTypeFont> FreeTypeFont::Open(FT_Library library, const FaceLocation& location,
                                                 const FontSpec& request) {
    std::unique_ptr<FontFile> file = FontFile::Open(location.file);
    if (!file) return nullptr;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = file->stream();
    FT_Face face = nullptr;
    // A face that fails to open has closed the stream already.
    if (FT_Open_Face(library, &arguments, location.index, &face) != 0) return nullptr;
    std::unique_ptr<FreeTypeFont> font(new FreeTypeFont(face, std::move(file), location, request));
    if (!font->applySize()) return nullptr;
    return font;
}

FreeTypeFont::FreeTypeFont(FT_Face face, std::unique_ptr<FontFile> file,
                           const FaceLocation& location, const FontSpec& request)
    : RasterFont(request),
      file_(std::move(file)),
      face_(face),
      synthesiseBold_(location.synthesiseBold),
      synthesiseOblique_(location.synthesiseOblique && FT_IS_SCALABLE(face)) {}

FreeTypeFont::~FreeTypeFont() {
    FT_Done_Face(face_);  // closes the file, which goes after it
}

bool FreeTypeFont::applySize() {
    const FontSpec& asked = request();
    const double layoutScale = (asked.dpi > 0 ? asked.dpi : 96) / 96.0;
    const int cell =
        asked.height >= 0
            ? std::max(1, RoundPixels((asked.height == 0 ? kDefaultCellHeight : asked.height) *
                                      layoutScale))
            : 0;
    const int emWanted = std::clamp(RoundPixels(-asked.height * layoutScale), 1, kLargestEm);

    if (!FT_IS_SCALABLE(face_)) {
        if (face_->num_fixed_sizes <= 0) return false;
        const int wanted = cell > 0 ? cell : emWanted;
        int best = 0;
        for (int i = 1; i < face_->num_fixed_sizes; ++i) {
            const auto distance = [&](int strike) {
                return std::abs(face_->available_sizes[strike].height - wanted);
            };
            if (distance(i) < distance(best)) best = i;
        }
        if (FT_Select_Size(face_, best) != 0) return false;
        metrics_.ascent = RoundPixels26Dot6(face_->size->metrics.ascender);
        metrics_.descent = RoundPixels26Dot6(-face_->size->metrics.descender);
        const int strikeEm = face_->size->metrics.y_ppem;
        cellPerEm_ = strikeEm > 0 ? static_cast<double>(metrics_.height()) / strikeEm : 0;
        underline_ = {std::min(1, std::max(0, metrics_.descent - 1)), 1};
        return true;
    }

    const VerticalExtent extent = WinExtent(face_);
    const double unitsPerEm = face_->units_per_EM;
    cellPerEm_ = (extent.ascent + extent.descent) / unitsPerEm;
    // A cell height fixes the em through the win metrics; an em is taken as asked.
    const double em =
        cell > 0
            ? std::min<double>(kLargestEm, cell * unitsPerEm / (extent.ascent + extent.descent))
            : emWanted;
    const auto em26Dot6 = static_cast<FT_F26Dot6>(std::lround(em * 64.0));
    if (FT_Set_Char_Size(face_, 0, std::max<FT_F26Dot6>(em26Dot6, 64), 72, 72) != 0) return false;

    const double pixelsPerUnit = em / unitsPerEm;
    metrics_.ascent = RoundPixels(extent.ascent * pixelsPerUnit);
    // A cell height is kept exactly, whatever the rounding of its parts.
    metrics_.descent =
        cell > 0 ? cell - metrics_.ascent : RoundPixels(extent.descent * pixelsPerUnit);

    // FreeType gives the underline's centre; the offset is to its top row.
    const int thickness = std::max(1, RoundPixels(face_->underline_thickness * pixelsPerUnit));
    const double centre = -face_->underline_position * pixelsPerUnit;
    const int offset = RoundPixels(centre - thickness / 2.0);
    underline_ = {std::clamp(offset, 0, std::max(0, metrics_.descent - thickness)), thickness};
    return true;
}

bool FreeTypeFont::drawsPlainText() const {
    if (cellPerEm_ < kSmallestCellPerEm || cellPerEm_ > kLargestCellPerEm) return false;
    for (char32_t character = kFirstPlainCharacter; character <= kLastPlainCharacter; ++character)
        if (FT_Get_Char_Index(face_, character) == 0) return false;
    return true;
}

RasterGlyph FreeTypeFont::rasterise(char32_t character) {
    RasterGlyph glyph;
    FT_Int32 flags = FT_LOAD_DEFAULT;
    // Embedded bitmap strikes of outline faces are often one-bit; outlines look the same
    // at every size.
    if (FT_IS_SCALABLE(face_)) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, character), flags) != 0) return glyph;

    FT_GlyphSlot slot = face_->glyph;
    if (synthesiseOblique_) FT_GlyphSlot_Oblique(slot);
    if (synthesiseBold_) FT_GlyphSlot_Embolden(slot);
    glyph.advance = RoundPixels26Dot6(slot->advance.x);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    if (!CopyCoverage(slot->bitmap, glyph)) return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    return glyph;
}

std::unique_ptr<FreeTypeFont> OpenDrawableFont(FT_Library library, const FaceLocation& location,
                                               const FontSpec& request) {
    std::unique_ptr<FreeTypeFont> font = FreeTypeFont::Open(library, location, request);
    if (font && !font->drawsPlainText()) font.reset();
    return font;
}

InstalledFont OpenInstalledFont(FT_Library library, FontconfigMatcher& matcher,
                                const FontSpec& request, const FaceLocation* open) {
    InstalledFont installed;
    const bool found =
        matcher.findFace(request, PatternPixelSize(request), [&](const FaceLocation& face) {
            installed.location = face;
            if (open && face == *open) return true;
            installed.font = OpenDrawableFont(library, face, request);
            return installed.font != nullptr;
        });
    if (!found) installed.location = {};
    return installed;
}

}  // namespace huevista
