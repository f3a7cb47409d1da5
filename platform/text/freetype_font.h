#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text.h"
#include "platform/text/fontconfig_match.h"

namespace huevista {

// One rasterised character: its coverage (0..255) and where it sits relative to the pen.
struct RasterGlyph {
    int advance = 0;  // whole pixels, as the text is laid out
    int left = 0;     // ink box: left edge right of the pen,
    int top = 0;      // top edge above the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, row by row
};

// Where the underline lies: rows counted down from the first row below the baseline.
struct UnderlinePlacement {
    int offset = 0;
    int thickness = 1;
};

// One face at one size, measured the way GDI measures it, with the glyphs it has drawn.
class FreeTypeFont {
  public:
    // Opens the face and sizes it for `request` at its dpi; null when FreeType cannot read it.
    static std::unique_ptr<FreeTypeFont> Open(FT_Library library, const FaceLocation& location,
                                              const FontSpec& request);
    ~FreeTypeFont();
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    const FontSpec& request() const { return request_; }
    const FontMetrics& metrics() const { return metrics_; }
    const UnderlinePlacement& underline() const { return underline_; }
    // The glyph for a character, rasterised on first use and kept: a repaint of the same
    // text does no FreeType work.
    const RasterGlyph& glyph(char32_t character);

  private:
    FreeTypeFont(FT_Face face, const FaceLocation& location, const FontSpec& request);
    bool applySize();
    RasterGlyph rasterise(char32_t character);

    FT_Face face_;
    FontSpec request_;
    bool synthesiseBold_;
    bool synthesiseOblique_;
    FontMetrics metrics_;
    UnderlinePlacement underline_;
    std::unordered_map<char32_t, RasterGlyph> glyphs_;  // its nodes stay put as it grows
    std::array<const RasterGlyph*, 128> ascii_{};  // the readouts' characters, looked up directly
};

}  // namespace huevista
