#include "readout/extended_float.h"

#include <bit>
#include <cmath>

namespace huevista {

// An exact or nearly exact result before rounding: (high * 2^64 + low) * 2^exponent.
// Bits shifted out below `low` are kept as a one in its lowest bit ("jamming"), which is
// all that rounding to 64 bits needs to know about them.
struct ExtendedFloat::Unrounded {
    bool negative;
    std::uint64_t high;
    std::uint64_t low;
    int exponent;
};

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// Shifts high:low right by `count` bits, jamming any lost one into the lowest bit.
void ShiftRightJamming(std::uint64_t& high, std::uint64_t& low, int count) {
    if (count == 0) return;
    if (count >= 128) {
        low = (high | low) != 0;
        high = 0;
        return;
    }
    if (count >= 64) {
        const int rest = count - 64;
        const std::uint64_t lost = rest == 0 ? low : (low | (high << (64 - rest)));
        low = (rest == 0 ? high : high >> rest) | (lost != 0);
        high = 0;
        return;
    }
    const bool lost = (low << (64 - count)) != 0;
    low = (low >> count) | (high << (64 - count)) | lost;
    high >>= count;
}

void ShiftLeft(std::uint64_t& high, std::uint64_t& low, int count) {
    if (count == 0) return;
    if (count >= 64) {
        high = low << (count - 64);
        low = 0;
        return;
    }
    high = (high << count) | (low >> (64 - count));
    low <<= count;
}

}  // namespace

ExtendedFloat::ExtendedFloat(double value) {
    if (value == 0) return;
    int binaryExponent = 0;
    const double fraction = std::frexp(value, &binaryExponent);  // 0.5 <= |fraction| < 1
    negative_ = fraction < 0;
    significand_ = static_cast<std::uint64_t>(std::ldexp(std::fabs(fraction), 64));
    exponent_ = binaryExponent - 64;
}

ExtendedFloat::operator double() const {
    if (IsZero()) return 0.0;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 10;
    std::uint64_t kept = significand_ >> 11;
    const std::uint64_t dropped = significand_ & 0x7FF;
    if (dropped > kHalf || (dropped == kHalf && (kept & 1) != 0)) ++kept;  // may reach 2^53
    const double magnitude = std::ldexp(static_cast<double>(kept), exponent_ + 11);
    return negative_ ? -magnitude : magnitude;
}

ExtendedFloat ExtendedFloat::Round(Unrounded value) {
    ExtendedFloat result;
    if (value.high == 0 && value.low == 0) return result;
    const int leadingZeros =
        value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
    ShiftLeft(value.high, value.low, leadingZeros);
    value.exponent -= leadingZeros;

    const bool roundBit = (value.low & kTopBit) != 0;
    const bool sticky = (value.low << 1) != 0;
    std::uint64_t significand = value.high;
    int exponent = value.exponent + 64;
    if (roundBit && (sticky || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {  // carried out of the top: 2^64
            significand = kTopBit;
            ++exponent;
        }
    }
    result.negative_ = value.negative;
    result.significand_ = significand;
    result.exponent_ = exponent;
    return result;
}

bool ExtendedFloat::MagnitudeBelow(const ExtendedFloat& other) const {
    if (IsZero() || other.IsZero()) return IsZero() && !other.IsZero();
    if (exponent_ != other.exponent_) return exponent_ < other.exponent_;
    return significand_ < other.significand_;
}

ExtendedFloat ExtendedFloat::AddMagnitudes(const ExtendedFloat& a, const ExtendedFloat& b) {
    const ExtendedFloat& larger = a.exponent_ >= b.exponent_ ? a : b;
    const ExtendedFloat& smaller = a.exponent_ >= b.exponent_ ? b : a;
    std::uint64_t addHigh = smaller.significand_;
    std::uint64_t addLow = 0;
    ShiftRightJamming(addHigh, addLow, larger.exponent_ - smaller.exponent_);

    Unrounded sum{larger.negative_, larger.significand_ + addHigh, addLow, larger.exponent_ - 64};
    if (sum.high < addHigh) {  // carry out of 128 bits: shift it back in from the top
        ShiftRightJamming(sum.high, sum.low, 1);
        sum.high |= kTopBit;
        ++sum.exponent;
    }
    return Round(sum);
}

ExtendedFloat ExtendedFloat::SubtractMagnitudes(const ExtendedFloat& larger,
                                                const ExtendedFloat& smaller) {
    std::uint64_t subHigh = smaller.significand_;
    std::uint64_t subLow = 0;
    ShiftRightJamming(subHigh, subLow, larger.exponent_ - smaller.exponent_);

    const std::uint64_t borrow = subLow != 0;
    Unrounded difference{larger.negative_, larger.significand_ - subHigh - borrow, 0 - subLow,
                         larger.exponent_ - 64};
    return Round(difference);
}

ExtendedFloat operator+(const ExtendedFloat& a, const ExtendedFloat& b) {
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    if (a.negative_ == b.negative_) return ExtendedFloat::AddMagnitudes(a, b);
    return a.MagnitudeBelow(b) ? ExtendedFloat::SubtractMagnitudes(b, a)
                               : ExtendedFloat::SubtractMagnitudes(a, b);
}

ExtendedFloat operator-(const ExtendedFloat& a, const ExtendedFloat& b) {
    ExtendedFloat negated = b;
    negated.negative_ = !b.negative_;
    return a + negated;
}

// Long division of the significands, one quotient bit at a time: 66 bits (an integer
// bit and 65 fraction bits) hold at least 64 significant bits and a rounding bit; the
// remainder tells whether anything lies beyond them.
ExtendedFloat operator/(const ExtendedFloat& a, const ExtendedFloat& b) {
    if (a.IsZero()) return a;
    const std::uint64_t divisor = b.significand_;
    std::uint64_t remainder = a.significand_;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    constexpr int kQuotientBits = 66;
    for (int bit = 0; bit < kQuotientBits; ++bit) {
        bool carry = false;  // the doubled remainder needs a 65th bit
        if (bit > 0) {
            carry = (remainder & kTopBit) != 0;
            remainder <<= 1;
        }
        const bool fits = carry || remainder >= divisor;
        if (fits) remainder -= divisor;
        ShiftLeft(high, low, 1);
        low |= static_cast<std::uint64_t>(fits);
    }
    ExtendedFloat::Unrounded quotient{a.negative_ != b.negative_, high, low,
                                      a.exponent_ - b.exponent_ - (kQuotientBits - 1)};
    // Make room below the quotient bits for the remainder's sticky bit.
    constexpr int kRoom = 128 - kQuotientBits;
    ShiftLeft(quotient.high, quotient.low, kRoom);
    quotient.exponent -= kRoom;
    quotient.low |= static_cast<std::uint64_t>(remainder != 0);
    return ExtendedFloat::Round(quotient);
}

}  // namespace huevista
