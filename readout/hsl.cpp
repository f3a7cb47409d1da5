#include "readout/hsl.h"

#include <algorithm>
#include <cmath>

#include "readout/extended_float.h"
#include "readout/hsl_paths.h"
#include "readout/x87_control.h"

namespace huevista {
namespace {

// Rounds fraction * 100 to the nearest integer, ties to even, from the exact product:
// a double's 53-bit significand times 100 fits 60 bits, so integer arithmetic holds it.
std::uint8_t PercentOf(double fraction) {
    int exponent = 0;
    const double mantissa = std::frexp(fraction, &exponent);  // fraction = mantissa * 2^exponent
    const std::uint64_t product = static_cast<std::uint64_t>(std::ldexp(mantissa, 53)) * 100;
    const int fractionBits = 53 - exponent;  // the value is product * 2^-fractionBits
    if (fractionBits >= 62) return 0;        // below 2^60 * 2^-62: under a half
    const std::uint64_t whole = product >> fractionBits;
    const std::uint64_t rest = product & ((std::uint64_t{1} << fractionBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
    const bool roundsUp = rest > half || (rest == half && (whole & 1) != 0);
    return static_cast<std::uint8_t>(whole + roundsUp);
}

// The conversion, written once for both kinds of wide intermediate. Every `double`
// below is a stored quantity; every `Wide` expression stays wide until it is stored.
template <typename Wide>
HSL ConvertRGBToHSL(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    const auto stored = [](Wide value) { return static_cast<double>(value); };
    const auto wide = [](double value) { return Wide(value); };

    const double r = stored(wide(R) / wide(255));
    const double g = stored(wide(G) / wide(255));
    const double b = stored(wide(B) / wide(255));
    const double max = std::max(r, std::max(g, b));
    const double min = std::min(r, std::min(g, b));
    const double l = stored((wide(max) + wide(min)) / wide(2));

    double s = 0;
    double h = 0;
    if (max != min) {
        const double d = stored(wide(max) - wide(min));
        if (l < 0.5) {
            s = stored(wide(d) / (wide(max) + wide(min)));
        } else {
            s = stored(wide(d) / ((wide(2) - wide(max)) - wide(min)));
        }
        if (r == max) {
            h = stored((wide(g) - wide(b)) / wide(d));
        } else if (g == max) {
            h = stored((wide(b) - wide(r)) / wide(d) + wide(2));
        } else {
            h = stored((wide(r) - wide(g)) / wide(d) + wide(4));
        }
        h = stored(wide(h) / wide(6));
        if (h < 0) h = stored(wide(h) + wide(1));
    }
    return {PercentOf(h), PercentOf(s), PercentOf(l)};
}

// Kept out of line, so that none of its arithmetic can move outside the span in which
// the control word is set.
[[gnu::noinline]] HSL ConvertOnX87(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    return ConvertRGBToHSL<long double>(R, G, B);
}

}  // namespace

namespace hsl_paths {

HSL RGBToHSLX87(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    const X87ExtendedPrecision precision;
    return ConvertOnX87(R, G, B);
}

HSL RGBToHSLPortable(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    return ConvertRGBToHSL<ExtendedFloat>(R, G, B);
}

bool UsesX87Path() {
#if defined(HUEVISTA_PORTABLE_HSL)
    return false;
#else
    return kHasX87LongDouble;
#endif
}

}  // namespace hsl_paths

HSL RGBToHSL(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
#if !defined(HUEVISTA_PORTABLE_HSL)
    if constexpr (hsl_paths::kHasX87LongDouble) return hsl_paths::RGBToHSLX87(R, G, B);
#endif
    return hsl_paths::RGBToHSLPortable(R, G, B);
}

}  // namespace huevista
