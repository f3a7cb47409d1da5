#pragma once

#include <cstdint>

#include "platform/bitmap.h"

namespace huevista {

// A colour as window layouts and readouts give it: 0x00BBGGRR, red in the low byte.
using Color = std::uint32_t;

constexpr Color MakeColor(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr unsigned RedOf(Color c) {
    return c & 0xFF;
}
constexpr unsigned GreenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr unsigned BlueOf(Color c) {
    return (c >> 16) & 0xFF;
}

// Bitmaps hold 0x00RRGGBB: the same channels with red and blue swapped.
constexpr Pixel ToPixel(Color c) {
    return (RedOf(c) << 16) | (c & 0xFF00) | BlueOf(c);
}
constexpr Color ToColor(Pixel p) {
    return MakeColor((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The system colours our controls use, as a classic Windows desktop has them.
namespace colors {
inline constexpr Color kWhite = MakeColor(255, 255, 255);
inline constexpr Color kBlack = MakeColor(0, 0, 0);
inline constexpr Color kWindow = kWhite;
inline constexpr Color kWindowText = kBlack;
inline constexpr Color kButtonFace = MakeColor(240, 240, 240);
inline constexpr Color kButtonShadow = MakeColor(160, 160, 160);
inline constexpr Color kGrayText = MakeColor(109, 109, 109);
// Tool tips: pale yellow with black text.
inline constexpr Color kInfoBackground = MakeColor(0xFF, 0xFF, 0xE1);
inline constexpr Color kInfoText = kBlack;
}  // namespace colors

}  // namespace huevista
