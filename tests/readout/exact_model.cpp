/*
 * Computes HSL percentages from 8-bit RGB in exact integer arithmetic, rounding only where a step
 * asks for it. Add, Subtract and Compare go through Align to share an exponent, while significand
 * rounding goes through RoundQuotient. ModelRGBToHSL chains these, with Extended and Stored
 * marking the precision of each step. Align and Multiply abort when their bit check fails, so a
 * result is not silently wrapped.
 */
#include "exact_model.h"

#include <bit>
#include <cstdlib>

namespace huevista::model {
namespace {

// Zero has length 0, since countl_zero of a zero word is 64; 5 has length 3.
int BitLength(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const auto low = static_cast<std::uint64_t>(value);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
}

UInt128 Magnitude(Int128 value) {
    return value < 0 ? UInt128(-value) : UInt128(value);
}

// Brings both values to the smaller exponent, refusing to lose or overflow a bit.
void Align(Exact& a, Exact& b) {
    // With equal exponents the shift is 0 and nothing changes. For 3 * 2^2 and 1 * 2^0, the first
    // becomes 12 * 2^0.
    Exact& higher = a.exponent > b.exponent ? a : b;
    const int lower = a.exponent > b.exponent ? b.exponent : a.exponent;
    const int shift = higher.exponent - lower;
    // The limit of 125 leaves room in 128 bits for the sign and for the carry of a following
    // addition.
    if (BitLength(Magnitude(higher.mantissa)) + shift > 125) std::abort();
    higher.mantissa *= Int128(1) << shift;
    higher.exponent = lower;
}

}  // namespace

Exact FromInteger(std::int64_t value) {
    return {value, 0};
}

Exact Add(Exact a, Exact b) {
    Align(a, b);
    return {a.mantissa + b.mantissa, a.exponent};
}

Exact Subtract(Exact a, Exact b) {
    return Add(a, {-b.mantissa, b.exponent});
}

Exact Multiply(Exact a, Exact b) {
    // A product has at most as many bits as its factors together, so this is checked before
    // multiplying.
    if (BitLength(Magnitude(a.mantissa)) + BitLength(Magnitude(b.mantissa)) > 125) std::abort();
    return {a.mantissa * b.mantissa, a.exponent + b.exponent};
}

int Compare(Exact a, Exact b) {
    Align(a, b);
    return (a.mantissa > b.mantissa) - (a.mantissa < b.mantissa);
}

// Works on magnitudes and puts the sign back last. For 1/3 with 2 bits, the division stops at
// quotient 101 with exponent -4 and a remainder. The round bit is 1 and sticky is set, so the kept
// 10 goes up to 11: 3 * 2^-3, or 0.375.
Exact RoundQuotient(Exact numerator, Exact denominator, int bits) {
    if (denominator.mantissa == 0) std::abort();
    // A zero quotient and remainder would keep the long division running forever.
    if (numerator.mantissa == 0) return {};
    const bool negative = (numerator.mantissa < 0) != (denominator.mantissa < 0);
    const UInt128 divisor = Magnitude(denominator.mantissa);
    UInt128 quotient = Magnitude(numerator.mantissa) / divisor;
    UInt128 remainder = Magnitude(numerator.mantissa) % divisor;
    int exponent = numerator.exponent - denominator.exponent;

    // Long division until the quotient holds bits + 1 bits: the kept bits and one more.
    while ((quotient >> bits) == 0) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
        --exponent;
    }
    // Sticky records whether anything nonzero lies below the round bit, which tells a true tie
    // from a value just above it. The loop below runs only when the integer quotient was already
    // too long.
    bool sticky = remainder != 0;
    while ((quotient >> (bits + 1)) != 0) {
        sticky = sticky || (quotient & 1) != 0;
        quotient >>= 1;
        ++exponent;
    }
    const bool roundBit = (quotient & 1) != 0;
    UInt128 kept = quotient >> 1;
    // A carry out of the top gives 2^bits, one bit longer but still a power of two, so the value
    // stays exact.
    if (roundBit && (sticky || (kept & 1) != 0)) ++kept;
    const Int128 mantissa = negative ? -Int128(kept) : Int128(kept);
    return {mantissa, exponent + 1};
}

Exact RoundToBits(Exact value, int bits) {
    return RoundQuotient(value, FromInteger(1), bits);
}

std::int64_t RoundToInteger(Exact value) {
    if (value.exponent >= 0) return std::int64_t(value.mantissa * (Int128(1) << value.exponent));
    const int fractionBits = -value.exponent;
    if (fractionBits > 120) std::abort();  // no value of the conversion comes near
    const Int128 unit = Int128(1) << fractionBits;
    Int128 whole = value.mantissa / unit;  // toward zero
    Int128 rest = value.mantissa % unit;
    if (rest < 0) {  // floor
        rest += unit;
        whole -= 1;
    }
    // Here whole is the floor and rest lies in [0, unit). For -5 * 2^-1, whole is -3 and twiceRest
    // equals unit; -3 is odd, so the result is -2.
    const Int128 twiceRest = rest * 2;
    if (twiceRest > unit || (twiceRest == unit && (whole & 1) != 0)) ++whole;
    return std::int64_t(whole);
}

namespace {

// What the hardware does to a wide result when it is stored into a double.
Exact Stored(Exact extendedValue) {
    return RoundToBits(extendedValue, 53);
}
Exact Extended(Exact exactValue) {
    return RoundToBits(exactValue, 64);
}
// Rounded straight from the division, because a quotient such as 1/3 has no exact dyadic form to
// round later.
Exact ExtendedQuotient(Exact a, Exact b) {
    return RoundQuotient(a, b, 64);
}

const Exact kZero = FromInteger(0);
const Exact kOne = FromInteger(1);
const Exact kTwo = FromInteger(2);
const Exact kFour = FromInteger(4);
const Exact kSix = FromInteger(6);
const Exact kHundred = FromInteger(100);

Exact Larger(Exact a, Exact b) {
    return Compare(a, b) >= 0 ? a : b;
}
Exact Smaller(Exact a, Exact b) {
    return Compare(a, b) <= 0 ? a : b;
}

// Expects a fraction from 0 to 1, so the result is 0 to 100 and fits the byte.
std::uint8_t Percent(Exact fraction) {
    return static_cast<std::uint8_t>(RoundToInteger(Multiply(fraction, kHundred)));
}

}  // namespace

HSL ModelRGBToHSL(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    const Exact r = Stored(ExtendedQuotient(FromInteger(R), FromInteger(255)));
    const Exact g = Stored(ExtendedQuotient(FromInteger(G), FromInteger(255)));
    const Exact b = Stored(ExtendedQuotient(FromInteger(B), FromInteger(255)));
    const Exact max = Larger(r, Larger(g, b));
    const Exact min = Smaller(r, Smaller(g, b));
    // The sum stays at 64 bits, unlike l, and is used again below as a denominator.
    const Exact sum = Extended(Add(max, min));
    const Exact l = Stored(ExtendedQuotient(sum, kTwo));
    // Grey must leave here: d would be 0 and the divisions by it would abort. White gives {0, 0,
    // 100}.
    if (Compare(max, min) == 0) return {0, 0, Percent(l)};

    const Exact d = Stored(Extended(Subtract(max, min)));
    const Exact half = {1, -1};
    // The order of the two subtractions matters, as each one rounds.
    const Exact denominator =
        Compare(l, half) < 0 ? sum : Extended(Subtract(Extended(Subtract(kTwo, max)), min));
    const Exact s = Stored(ExtendedQuotient(d, denominator));

    Exact h;
    // When channels tie for the largest, red is taken before green and green before blue.
    if (Compare(r, max) == 0) {
        h = Stored(ExtendedQuotient(Extended(Subtract(g, b)), d));
    } else if (Compare(g, max) == 0) {
        h = Stored(Extended(Add(ExtendedQuotient(Extended(Subtract(b, r)), d), kTwo)));
    } else {
        h = Stored(Extended(Add(ExtendedQuotient(Extended(Subtract(r, g)), d), kFour)));
    }
    h = Stored(ExtendedQuotient(h, kSix));
    // Only the red branch can go negative, when g < b. Magenta (255, 0, 255) gives -1, then -1/6,
    // then 5/6, which is 83 percent.
    if (Compare(h, kZero) < 0) h = Stored(Extended(Add(h, kOne)));
    return {Percent(h), Percent(s), Percent(l)};
}

}  // namespace huevista::model
