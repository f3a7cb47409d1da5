/*
 * Integer conversions of rectangles, points and margins between logical units, program pixels and
 * frame pixels, in which a scale below 1 counts as 1.
 */
#include "platform/wayland/placement.h"

#include <algorithm>
#include <cmath>

namespace huevista::wayland {

namespace {

int FloorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    // Division truncates toward zero, so -3 / 2 gives -1; the remainder and the differing signs
    // take it down to -2.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

Rect ProgramArea(const OutputPlace& output) {
    const int scale = std::max(output.scale, 1);
    return Rect::FromSize({output.logicalPosition.x * scale, output.logicalPosition.y * scale},
                          {output.logicalSize.width * scale, output.logicalSize.height * scale});
}

Margins MarginsFor(Point topLeft, const Rect& area, int scale) {
    scale = std::max(scale, 1);
    return {FloorDiv(topLeft.y - area.top, scale), FloorDiv(topLeft.x - area.left, scale)};
}

Point SurfaceToProgram(double x, double y, Point origin, int scale) {
    scale = std::max(scale, 1);
    // Scaled before it is floored, so half units count: x 10.5 at scale 2 lands 21 pixels right of
    // the origin.
    return {origin.x + static_cast<int>(std::floor(x * scale)),
            origin.y + static_cast<int>(std::floor(y * scale))};
}

Point FramePixel(Point point, const Rect& area, Size frameSize) {
    if (area.empty() || frameSize.width <= 0 || frameSize.height <= 0) return {0, 0};
    // Widened so that the product does not overflow an int; pixel 2559 of a 2560-wide area with a
    // 1920-wide frame gives 1919.
    const long long x =
        static_cast<long long>(point.x - area.left) * frameSize.width / area.width();
    const long long y =
        static_cast<long long>(point.y - area.top) * frameSize.height / area.height();
    return {static_cast<int>(std::clamp<long long>(x, 0, frameSize.width - 1)),
            static_cast<int>(std::clamp<long long>(y, 0, frameSize.height - 1))};
}

}  // namespace huevista::wayland
