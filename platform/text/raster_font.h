#pragma once

// What the FreeType engine lays text out with: a face at one size, from an installed font
// or from our built-in face, its glyphs rasterised on first use and kept.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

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

class RasterFont {
  public:
    virtual ~RasterFont() = default;
    RasterFont(const RasterFont&) = delete;
    RasterFont& operator=(const RasterFont&) = delete;

    const FontSpec& request() const { return request_; }
    const FontMetrics& metrics() const { return metrics_; }
    const UnderlinePlacement& underline() const { return underline_; }
    // The glyph for a character, rasterised on first use and kept: a repaint of the same
    // text rasterises nothing.
    const RasterGlyph& glyph(char32_t character);
    // Gives back what it keeps only to work faster (it works as before, a little slower at
    // first).
    virtual void trim() {}

  protected:
    explicit RasterFont(const FontSpec& request) : request_(request) {}
    virtual RasterGlyph rasterise(char32_t character) = 0;

    FontMetrics metrics_;
    UnderlinePlacement underline_;

  private:
    FontSpec request_;
    std::unordered_map<char32_t, RasterGlyph> glyphs_;  // its nodes stay put as it grows
    std::array<const RasterGlyph*, 128> ascii_{};  // the readouts' characters, looked up directly
};

}  // namespace huevista
