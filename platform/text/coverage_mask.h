#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/text.h"

namespace huevista {

// The coverage of one line of text, composed glyph by glyph before any of it touches the
// target, so overlapping glyphs blend once and the line can be turned as a whole.
// Coordinates are those of the text box: (0, 0) is the top-left of the line's cell.
class CoverageMask {
  public:
    // Empties the mask and makes it cover `area`; the memory is kept for the next line.
    void reset(const Rect& area);
    const Rect& area() const { return area_; }

    // Adds a glyph's coverage with its top-left at `at`, saturating at full coverage.
    void add(const std::uint8_t* coverage, int width, int height, Point at);
    // Covers `rect` fully (an underline).
    void fill(const Rect& rect);

    // Where (x, y) lies in the values: rows follow each other `stride` apart.
    std::ptrdiff_t offsetOf(int x, int y) const {
        return static_cast<std::ptrdiff_t>(y - area_.top) * area_.width() + (x - area_.left);
    }
    std::ptrdiff_t stride() const { return area_.width(); }
    const std::uint8_t* values() const { return values_.data(); }

  private:
    std::uint8_t* row(int y) { return values_.data() + offsetOf(area_.left, y); }

    Rect area_;
    std::vector<std::uint8_t> values_;
};

// Blends `color` over `target` by the mask's coverage; a pixel the mask leaves at zero is
// not touched. Horizontal puts the box's top-left at `origin`. Upward turns the box
// counter-clockwise: its box-relative pixel (x, y) lands at origin + (y, boxWidth - 1 - x),
// so the start of the line is at the bottom. Nothing outside `clip` or `target` changes.
void BlendMask(Bitmap& target, const Rect& clip, const CoverageMask& mask, Point origin,
               int boxWidth, Pixel color, TextDirection direction);

}  // namespace huevista
