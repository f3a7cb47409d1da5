#pragma once

#include <cstdint>

namespace huevista {

// Hue, saturation and lightness, each a whole percentage from 0 to 100. Hue is the
// fraction of the colour circle times 100, not an angle.
struct HSL {
    std::uint8_t H, S, L;
};

// Every intermediate is held as a double; every expression that yields one is evaluated
// with a 64-bit significand and rounded once when stored, and the final products by 100
// are exact, rounded half to even. That decides the colours whose percentage lies within
// a rounding error of a half, where plain double arithmetic gives another answer.
HSL RGBToHSL(std::uint8_t R, std::uint8_t G, std::uint8_t B);

}  // namespace huevista
