#include "program_fixture.h"

namespace huevista::testing {

Color GradientColorAt(Point p) {
    return MakeColor(p.x & 0xFF, p.y & 0xFF, ((p.x >> 8) * 16 + (p.y >> 8) + p.x * 3) & 0xFF);
}

Bitmap GradientScreen(Size size) {
    Bitmap screen(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            screen.setPixel(x, y, ToPixel(GradientColorAt({x, y})));
    return screen;
}

}  // namespace huevista::testing
