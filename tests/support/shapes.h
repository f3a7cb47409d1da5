#pragma once

// Rectangles and ellipses as the tests write them down.

#include <cstdint>

#include "platform/geometry.h"

namespace huevista::testing {

// A rectangle by its top-left corner and its size, as a form's layout gives it.
inline Rect At(int left, int top, int width, int height) {
    return Rect::FromSize({left, top}, {width, height});
}

// Whether the centre of pixel (x, y) lies inside the ellipse that fills a half-open box,
// worked out exactly in integers: the rule the canvas and the lens draw by.
inline bool InsideEllipse(const Rect& box, int x, int y) {
    if (box.empty()) return false;
    const std::int64_t w = box.width(), h = box.height();
    const std::int64_t u = 2 * std::int64_t{x} + 1 - (box.left + box.right);
    const std::int64_t v = 2 * std::int64_t{y} + 1 - (box.top + box.bottom);
    return u * u * h * h + v * v * w * w <= w * w * h * h;
}

}  // namespace huevista::testing
