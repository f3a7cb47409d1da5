#pragma once

// The two implementations behind RGBToHSL, exposed for the tests and benchmarks that
// compare them. Program code calls RGBToHSL.

#include <cfloat>
#include <cstdint>

#include "readout/hsl.h"

namespace huevista::hsl_paths {

// True where long double is the x87 80-bit format, whose 64-bit significand the
// arithmetic needs. Elsewhere (MSVC, AArch64) only the portable path exists.
inline constexpr bool kHasX87LongDouble = LDBL_MANT_DIG == 64;

// The hardware path: extended intermediates in long double. Only correct where
// kHasX87LongDouble holds and the x87 unit runs at its full 64-bit precision.
HSL RGBToHSLX87(std::uint8_t R, std::uint8_t G, std::uint8_t B);

// The portable path: the same steps in ExtendedFloat, a software 64-bit significand.
HSL RGBToHSLPortable(std::uint8_t R, std::uint8_t G, std::uint8_t B);

// True when RGBToHSL uses the hardware path in this build.
bool UsesX87Path();

}  // namespace huevista::hsl_paths
