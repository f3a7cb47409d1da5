#pragma once

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace huevista {

// Layouts are written for 96 pixels per inch; a window at another dpi draws them at
// dpi / 96. Lengths are rounded to the nearest pixel, halves away from zero. A rectangle
// scales its four edges, not its size, so controls that touch at 96 dpi still touch and
// controls apart stay apart at every scale.
class Scale {
  public:
    static constexpr int kBaseDpi = 96;

    constexpr Scale() = default;
    constexpr explicit Scale(int dpi) : dpi_(dpi > 0 ? dpi : kBaseDpi) {}

    constexpr int dpi() const { return dpi_; }
    constexpr double factor() const { return static_cast<double>(dpi_) / kBaseDpi; }

    // A 96-dpi coordinate or length at this scale.
    constexpr int px(int value) const {
        const int magnitude = ((value < 0 ? -value : value) * dpi_ + kBaseDpi / 2) / kBaseDpi;
        return value < 0 ? -magnitude : magnitude;
    }
    constexpr Point point(Point p) const { return {px(p.x), px(p.y)}; }
    constexpr Rect rect(const Rect& r) const {
        return {px(r.left), px(r.top), px(r.right), px(r.bottom)};
    }
    // The size of a box whose top-left is the origin.
    constexpr Size size(Size s) const { return {px(s.width), px(s.height)}; }
    // The width of what is a one-pixel line at 96 dpi: whole pixels only, so a line never
    // turns into a blurred or uneven pair.
    constexpr int line() const { return std::max(1, dpi_ / kBaseDpi); }

    friend constexpr bool operator==(const Scale&, const Scale&) = default;

  private:
    int dpi_ = kBaseDpi;
};

// Pixel art at this scale: each source pixel becomes the block between its scaled edges,
// so the picture keeps hard edges and the exact size the layout gives it.
Bitmap ScalePixelArt(const Bitmap& picture, const Scale& scale);

}  // namespace huevista
