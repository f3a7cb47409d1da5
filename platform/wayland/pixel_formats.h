#pragma once

// The shared-memory formats a compositor may copy an output into, turned into the
// program's pixels (0x00RRGGBB).

#include <cstdint>

#include "platform/bitmap.h"

namespace huevista::wayland {

// wl_shm format codes: the two every compositor has are 0 and 1; the rest are fourcc.
enum ShmFormat : std::uint32_t {
    kArgb8888 = 0,
    kXrgb8888 = 1,
    kAbgr8888 = 0x34324241,  // 'AB24'
    kXbgr8888 = 0x34324258,  // 'XB24'
};

// Whether ConvertFrame reads `format`.
bool CanConvert(std::uint32_t format);

// Copies a frame of `width` x `height` pixels in `format`, rows `stride` bytes apart (the
// last row first when `yInvert`), into `target` at `at`, clipped to the target. Alpha is
// dropped: an output's picture is opaque, and a premultiplied pixel over black is its colour.
// False, with nothing copied, for a format CanConvert refuses.
bool ConvertFrame(std::uint32_t format, const std::uint8_t* data, int width, int height, int stride,
                  bool yInvert, Bitmap& target, Point at);

}  // namespace huevista::wayland
