#pragma once

// Where and how much text a test drew on a white bitmap.

#include "platform/bitmap.h"

namespace huevista::testing {

// The smallest rectangle holding every pixel that is not `background`.
inline Rect InkBounds(const Bitmap& bitmap, Pixel background = 0xFFFFFF) {
    Rect ink;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y) != background) ink = ink.united({x, y, x + 1, y + 1});
    return ink;
}

// Darkness of black text on white, summed.
inline long InkAmount(const Bitmap& bitmap) {
    long amount = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            amount += 255 - (bitmap.pixel(x, y) & 0xFF);
    return amount;
}

}  // namespace huevista::testing
