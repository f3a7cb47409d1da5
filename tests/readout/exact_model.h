#pragma once

// An independent model of the HSL arithmetic for the tests: exact dyadic values, with
// each extended-precision step written as an explicit rounding of the exact result to a
// 64-bit significand, and each store as a rounding to 53 bits. It shares no code with the
// program's conversion. Its integers are 128 bits wide: the compiler's own where it has
// them, WideInt on 32-bit targets and in builds of the portable arithmetic.

#include <cstdint>

#include "readout/hsl.h"
#include "wide_int.h"

namespace huevista::model {

#if defined(__SIZEOF_INT128__) && !defined(HUEVISTA_MODEL_WIDE_INT)
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
#else
using Int128 = WideInt<true>;
using UInt128 = WideInt<false>;
#endif

// The exact value mantissa * 2^exponent.
struct Exact {
    Int128 mantissa = 0;
    int exponent = 0;
};

Exact FromInteger(std::int64_t value);
Exact Add(Exact a, Exact b);
Exact Subtract(Exact a, Exact b);
Exact Multiply(Exact a, Exact b);
int Compare(Exact a, Exact b);  // -1, 0 or 1

// The exact quotient numerator / denominator rounded to `bits` significant bits, ties
// to even.
Exact RoundQuotient(Exact numerator, Exact denominator, int bits);
Exact RoundToBits(Exact value, int bits);
// Rounds to the nearest integer, ties to even.
std::int64_t RoundToInteger(Exact value);

// The whole conversion as the model computes it.
HSL ModelRGBToHSL(std::uint8_t R, std::uint8_t G, std::uint8_t B);

}  // namespace huevista::model
