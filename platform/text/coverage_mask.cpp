#include "platform/text/coverage_mask.h"

#include <algorithm>

namespace huevista {
namespace {

// A linear blend of each channel, rounded to nearest. Red and blue share one multiply in
// separate 16-bit lanes; (t + (t >> 8)) >> 8 with t = x + 128 is x / 255 rounded, exactly.
Pixel Blend(Pixel under, Pixel over, std::uint32_t coverage) {
    const std::uint32_t keep = 255 - coverage;
    std::uint32_t redBlue = (under & 0xFF00FFu) * keep + (over & 0xFF00FFu) * coverage + 0x800080u;
    std::uint32_t green = ((under >> 8) & 0xFFu) * keep + ((over >> 8) & 0xFFu) * coverage + 0x80u;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    green = ((green + (green >> 8)) >> 8) & 0xFFu;
    return redBlue | (green << 8);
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
    if (drawn.empty()) return;
    // Horizontal text reads a target row from one mask row, left to right. Upward text
    // reads it from one mask column, top to bottom as the target goes right.
    const bool upward = direction == TextDirection::Upward;
    const std::ptrdiff_t step = upward ? mask.stride() : 1;
    const std::uint8_t* coverage = mask.values();
    for (int ty = drawn.top; ty < drawn.bottom; ++ty) {
        auto at = upward ? mask.offsetOf(boxWidth - 1 - (ty - origin.y), drawn.left - origin.x)
                         : mask.offsetOf(drawn.left - origin.x, ty - origin.y);
        Pixel* pixels = target.row(ty);
        for (int tx = drawn.left; tx < drawn.right; ++tx, at += step)
            if (coverage[at] != 0) pixels[tx] = Blend(pixels[tx], color, coverage[at]);
    }
}

}  // namespace huevista
