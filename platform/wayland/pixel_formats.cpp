/*
 * Turns frames in four 32-bit pixel formats into the program's bitmap pixels, refusing other
 * formats first and clipping to the target before any row is read.
 */
#include "platform/wayland/pixel_formats.h"

#include <algorithm>
#include <cstring>

namespace huevista::wayland {

bool CanConvert(std::uint32_t format) {
    return format == kArgb8888 || format == kXrgb8888 || format == kAbgr8888 || format == kXbgr8888;
}

bool ConvertFrame(std::uint32_t format, const std::uint8_t* data, int width, int height, int stride,
                  bool yInvert, Bitmap& target, Point at) {
    if (!CanConvert(format)) return false;
    // Every format here is a little-endian 32-bit word; the BGR ones swap red and blue.
    const bool swap = format == kAbgr8888 || format == kXbgr8888;
    const Rect inside = Rect::FromSize(at, {width, height}).intersected(target.bounds());
    for (int y = inside.top; y < inside.bottom; ++y) {
        // With `yInvert`, a frame 4 rows high placed at y 0 fills target row 0 from frame row 3.
        const int frameRow = yInvert ? height - 1 - (y - at.y) : y - at.y;
        const std::uint8_t* source =
            data + static_cast<std::ptrdiff_t>(frameRow) * stride + (inside.left - at.x) * 4;
        Pixel* out = target.row(y) + inside.left;
        for (int x = 0; x < inside.width(); ++x) {
            std::uint32_t word;
            std::memcpy(&word, source + static_cast<std::ptrdiff_t>(x) * 4, 4);
            // For example 0xFF112233 ends up as 0x332211: green stays, the bytes on either side of
            // it trade places, and the mask below drops alpha.
            if (swap) word = (word & 0x00FF00) | ((word >> 16) & 0xFF) | ((word & 0xFF) << 16);
            out[x] = word & 0xFFFFFF;
        }
    }
    return true;
}

}  // namespace huevista::wayland
