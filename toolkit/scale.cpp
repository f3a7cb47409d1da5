/*
 * Resizes a picture without blending; neighbouring blocks share their scaled edge, so they neither
 * overlap nor leave gaps.
 */
#include "toolkit/scale.h"

namespace huevista {

Bitmap ScalePixelArt(const Bitmap& picture, const Scale& scale) {
    if (scale.dpi() == Scale::kBaseDpi) return picture.clone();
    Bitmap result(scale.px(picture.width()), scale.px(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Pixel p = picture.pixel(x, y);
            // At 144 dpi pixel 0 covers rows 0-1 and pixel 1 only row 2, since px(1) = 2 and px(2)
            // = 3.
            for (int dy = scale.px(y); dy < scale.px(y + 1); ++dy)
                for (int dx = scale.px(x); dx < scale.px(x + 1); ++dx)
                    result.setPixel(dx, dy, p);
        }
    }
    return result;
}

}  // namespace huevista
