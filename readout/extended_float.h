#pragma once

#include <cstdint>

namespace huevista {

// A binary floating-point number with a 64-bit significand, rounded to nearest (ties to
// even) after every operation: what the x87 unit computes in extended precision, without
// needing long double to be that format. Covers what the HSL conversion uses: exact
// conversion from double, +, -, / and rounding back to double. Values are finite and
// normal; there are no infinities, NaNs or subnormals.
class ExtendedFloat {
  public:
    ExtendedFloat() = default;
    ExtendedFloat(double value);  // exact; implicit so that literals mix in

    // Rounds to the nearest double, ties to even.
    explicit operator double() const;

    friend ExtendedFloat operator+(const ExtendedFloat& a, const ExtendedFloat& b);
    friend ExtendedFloat operator-(const ExtendedFloat& a, const ExtendedFloat& b);
    friend ExtendedFloat operator/(const ExtendedFloat& a, const ExtendedFloat& b);

  private:
    struct Unrounded;
    static ExtendedFloat Round(Unrounded value);
    static ExtendedFloat AddMagnitudes(const ExtendedFloat& a, const ExtendedFloat& b);
    static ExtendedFloat SubtractMagnitudes(const ExtendedFloat& larger,
                                            const ExtendedFloat& smaller);
    bool MagnitudeBelow(const ExtendedFloat& other) const;
    bool IsZero() const { return significand_ == 0; }

    bool negative_ = false;
    std::uint64_t significand_ = 0;  // zero, or with its top bit set
    int exponent_ = 0;               // the value is significand_ * 2^exponent_
};

}  // namespace huevista
