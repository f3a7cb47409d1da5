/*
 * Holds a picture, possibly still to be made, and draws it as it is or through a cached stretched
 * copy. Reads of the picture go through made(), which runs a pending maker first. Changing the
 * picture, the maker or the stretch flag empties the cache, and paint() fills it again when it is
 * needed.
 */
#include "toolkit/image.h"

#include "toolkit/canvas.h"

namespace huevista {
namespace {

// Averages the source pixels whose area maps onto one destination pixel.
Pixel AverageArea(const Bitmap& source, int left, int top, int right, int bottom) {
    unsigned red = 0, green = 0, blue = 0, count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Pixel p = source.pixel(x, y);
            red += (p >> 16) & 0xFF;
            green += (p >> 8) & 0xFF;
            blue += p & 0xFF;
            ++count;
        }
    }
    if (count == 0) return 0;
    // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 9 / 4 = 2, not 1.
    const auto average = [count](unsigned sum) { return (sum + count / 2) / count; };
    return (average(red) << 16) | (average(green) << 8) | average(blue);
}

}  // namespace

Bitmap ScaleBitmap(const Bitmap& source, Size size) {
    Bitmap result(size.width, size.height);
    if (source.empty()) return result;
    for (int y = 0; y < size.height; ++y) {
        const int top = y * source.height() / size.height;
        // Each row takes at least one source row, so enlarging 2 rows to 4 reads rows 0, 0, 1, 1.
        // Shrinking 5 rows to 2 averages rows 0-1 and 2-4, skipping none.
        const int bottom = std::max(top + 1, (y + 1) * source.height() / size.height);
        for (int x = 0; x < size.width; ++x) {
            const int left = x * source.width() / size.width;
            const int right = std::max(left + 1, (x + 1) * source.width() / size.width);
            result.setPixel(x, y, AverageArea(source, left, top, right, bottom));
        }
    }
    return result;
}

Image::Image(Form& form, std::string name, const Rect& bounds)
    : Control(form, std::move(name), bounds), picture_(width(), height()) {}

void Image::setPicture(Bitmap picture) {
    // A maker still pending would overwrite this picture at the next made().
    make_ = nullptr;
    picture_ = std::move(picture);
    scaled_ = {};
    invalidate();
}

void Image::setPictureMaker(std::function<Bitmap()> make) {
    make_ = std::move(make);
    scaled_ = {};
    invalidate();
}

Bitmap& Image::made() const {
    if (make_) {
        picture_ = make_();
        // Cleared only after the call, so a maker that throws stays pending for the next access.
        make_ = nullptr;
    }
    return picture_;
}

void Image::setStretch(bool stretch) {
    stretch_ = stretch;
    scaled_ = {};
    invalidate();
}

void Image::paint(Canvas& canvas) {
    const Bitmap& picture = made();
    if (!stretch_ || picture.size() == bounds().size()) {
        canvas.copy(picture, picture.bounds(), {0, 0});
        return;
    }
    // The size check also catches a resized control, which does not empty the cache itself.
    if (scaled_.size() != bounds().size()) scaled_ = ScaleBitmap(picture, bounds().size());
    canvas.copy(scaled_, scaled_.bounds(), {0, 0});
}

}  // namespace huevista
