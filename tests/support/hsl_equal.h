#pragma once

// Two hue, saturation and lightness readings compared whole, for the tests' EXPECT_EQ;
// the program itself never compares them.

#include "readout/hsl.h"

namespace huevista {

inline bool operator==(const HSL& a, const HSL& b) {
    return a.H == b.H && a.S == b.S && a.L == b.L;
}

}  // namespace huevista
