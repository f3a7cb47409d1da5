#include "platform/text/coverage_mask.h"

#include <algorithm>

namespace huevista {
namespace {

// A linear blend of each channel, rounded to nearest.
Pixel Blend(Pixel under, Pixel over, unsigned coverage) {
    if (coverage == 255) return over & 0xFFFFFFu;
    const unsigned keep = 255 - coverage;
    Pixel result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned below = (under >> shift) & 0xFFu;
        const unsigned above = (over >> shift) & 0xFFu;
        result |= ((below * keep + above * coverage + 127) / 255) << shift;
    }
    return result;
}

// The target rectangle the mask's area lands on.
Rect Footprint(const Rect& area, Point origin, int boxWidth, TextDirection direction) {
    if (direction == TextDirection::Horizontal) return area.offset(origin.x, origin.y);
    return {origin.x + area.top, origin.y + boxWidth - area.right, origin.x + area.bottom,
            origin.y + boxWidth - area.left};
}

}  // namespace

void CoverageMask::reset(const Rect& area) {
    area_ = area.empty() ? Rect{} : area;
    values_.assign(
        static_cast<std::size_t>(area_.width()) * static_cast<std::size_t>(area_.height()), 0);
}

void CoverageMask::add(const std::uint8_t* coverage, int width, int height, Point at) {
    const Rect placed = Rect::FromSize(at, {width, height}).intersected(area_);
    for (int y = placed.top; y < placed.bottom; ++y) {
        const std::uint8_t* in =
            coverage + static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(width);
        std::uint8_t* out = row(y);
        for (int x = placed.left; x < placed.right; ++x) {
            std::uint8_t& value = out[x - area_.left];
            value = static_cast<std::uint8_t>(std::min(255, value + in[x - at.x]));
        }
    }
}

void CoverageMask::fill(const Rect& rect) {
    const Rect covered = rect.intersected(area_);
    for (int y = covered.top; y < covered.bottom; ++y)
        std::fill(row(y) + (covered.left - area_.left), row(y) + (covered.right - area_.left), 255);
}

void BlendMask(Bitmap& target, const Rect& clip, const CoverageMask& mask, Point origin,
               int boxWidth, Pixel color, TextDirection direction) {
    const Rect drawn = Footprint(mask.area(), origin, boxWidth, direction)
                           .intersected(clip)
                           .intersected(target.bounds());
    for (int ty = drawn.top; ty < drawn.bottom; ++ty) {
        Pixel* pixels = target.row(ty);
        for (int tx = drawn.left; tx < drawn.right; ++tx) {
            const std::uint8_t coverage =
                direction == TextDirection::Horizontal
                    ? mask.at(tx - origin.x, ty - origin.y)
                    : mask.at(boxWidth - 1 - (ty - origin.y), tx - origin.x);
            if (coverage != 0) pixels[tx] = Blend(pixels[tx], color, coverage);
        }
    }
}

}  // namespace huevista
