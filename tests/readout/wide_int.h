#pragma once

// A 128-bit integer in two 64-bit words, two's complement, with the operators of the
// built-in `__int128` that the exact model uses and the same results. Compilers for
// 32-bit targets have no 128-bit integer; every build compiles this one, so that a 64-bit
// build can check it against the compiler's own.

#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace huevista::model {

template <bool Signed>
class WideInt {
  public:
    constexpr WideInt() = default;
    // Implicit, as from one built-in integer to a wider one.
    template <std::integral T>
    constexpr WideInt(T value) : low_(static_cast<std::uint64_t>(value)) {
        if constexpr (std::is_signed_v<T>) high_ = value < 0 ? ~std::uint64_t{0} : 0;
    }
    // Toward zero, as a built-in conversion; `value` must fit.
    constexpr explicit WideInt(double value) {
        const double magnitude = value < 0 ? -value : value;
        const double kWord = 18446744073709551616.0;  // 2^64
        high_ = static_cast<std::uint64_t>(magnitude / kWord);
        low_ = static_cast<std::uint64_t>(magnitude - static_cast<double>(high_) * kWord);
        if (value < 0) *this = -*this;
    }
    // The same bits, read with the other signedness.
    constexpr explicit WideInt(WideInt<!Signed> other) : high_(other.high()), low_(other.low()) {}

    static constexpr WideInt FromWords(std::uint64_t high, std::uint64_t low) {
        WideInt value;
        value.high_ = high;
        value.low_ = low;
        return value;
    }
    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }
    constexpr bool negative() const { return Signed && (high_ >> 63) != 0; }

    // The low bits, as a built-in narrowing conversion keeps them; to bool, whether any
    // bit is set.
    template <std::integral T>
    constexpr explicit operator T() const {
        if constexpr (std::is_same_v<T, bool>) return (high_ | low_) != 0;
        return static_cast<T>(low_);
    }
    // Rounded to nearest, ties to even: the bits below the 64 kept are folded into the
    // lowest one, so the conversion of those 64 bits rounds as the whole value would.
    explicit operator double() const {
        if (negative()) return -static_cast<double>(WideInt<false>(-*this));
        if (high_ == 0) return static_cast<double>(low_);
        const WideInt<false> magnitude(*this);
        const int shift = 64 - std::countl_zero(high_);
        const WideInt<false> kept = magnitude >> shift;
        const bool inexact = (kept << shift) != magnitude;
        return std::ldexp(static_cast<double>(kept.low() | inexact), shift);
    }

    friend constexpr bool operator==(WideInt a, WideInt b) = default;
    friend constexpr std::strong_ordering operator<=>(WideInt a, WideInt b) {
        if (a.high_ != b.high_) {
            if constexpr (Signed)
                return static_cast<std::int64_t>(a.high_) <=> static_cast<std::int64_t>(b.high_);
            return a.high_ <=> b.high_;
        }
        return a.low_ <=> b.low_;
    }

    friend constexpr WideInt operator+(WideInt a, WideInt b) {
        const std::uint64_t low = a.low_ + b.low_;
        return FromWords(a.high_ + b.high_ + (low < a.low_), low);
    }
    friend constexpr WideInt operator-(WideInt a, WideInt b) {
        return FromWords(a.high_ - b.high_ - (a.low_ < b.low_), a.low_ - b.low_);
    }
    friend constexpr WideInt operator-(WideInt a) { return WideInt() - a; }
    // Modulo 2^128, which is also the signed product wherever it fits.
    friend constexpr WideInt operator*(WideInt a, WideInt b) {
        const WideInt low = MultiplyWords(a.low_, b.low_);
        return FromWords(low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_);
    }
    // Toward zero; the remainder takes the dividend's sign.
    friend constexpr WideInt operator/(WideInt a, WideInt b) { return Divide(a, b).quotient; }
    friend constexpr WideInt operator%(WideInt a, WideInt b) { return Divide(a, b).remainder; }

    friend constexpr WideInt operator&(WideInt a, WideInt b) {
        return FromWords(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr WideInt operator|(WideInt a, WideInt b) {
        return FromWords(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr WideInt operator^(WideInt a, WideInt b) {
        return FromWords(a.high_ ^ b.high_, a.low_ ^ b.low_);
    }
    friend constexpr WideInt operator~(WideInt a) { return FromWords(~a.high_, ~a.low_); }

    // `count` from 0 to 127.
    friend constexpr WideInt operator<<(WideInt a, int count) {
        if (count == 0) return a;
        if (count >= 64) return FromWords(a.low_ << (count - 64), 0);
        return FromWords((a.high_ << count) | (a.low_ >> (64 - count)), a.low_ << count);
    }
    // Arithmetic for a signed value: the sign fills the top, as GCC and Clang do.
    friend constexpr WideInt operator>>(WideInt a, int count) {
        if (count == 0) return a;
        const std::uint64_t fill = a.negative() ? ~std::uint64_t{0} : 0;
        if (count >= 64) {
            const std::uint64_t low =
                count == 64 ? a.high_ : (a.high_ >> (count - 64)) | (fill << (128 - count));
            return FromWords(fill, low);
        }
        return FromWords((a.high_ >> count) | (fill << (64 - count)),
                         (a.low_ >> count) | (a.high_ << (64 - count)));
    }

    constexpr WideInt& operator+=(WideInt b) { return *this = *this + b; }
    constexpr WideInt& operator-=(WideInt b) { return *this = *this - b; }
    constexpr WideInt& operator*=(WideInt b) { return *this = *this * b; }
    constexpr WideInt& operator/=(WideInt b) { return *this = *this / b; }
    constexpr WideInt& operator%=(WideInt b) { return *this = *this % b; }
    constexpr WideInt& operator&=(WideInt b) { return *this = *this & b; }
    constexpr WideInt& operator|=(WideInt b) { return *this = *this | b; }
    constexpr WideInt& operator^=(WideInt b) { return *this = *this ^ b; }
    constexpr WideInt& operator<<=(int count) { return *this = *this << count; }
    constexpr WideInt& operator>>=(int count) { return *this = *this >> count; }
    constexpr WideInt& operator++() { return *this += 1; }
    constexpr WideInt& operator--() { return *this -= 1; }
    constexpr WideInt operator++(int) {
        const WideInt before = *this;
        ++*this;
        return before;
    }
    constexpr WideInt operator--(int) {
        const WideInt before = *this;
        --*this;
        return before;
    }

  private:
    struct Division {
        WideInt quotient;
        WideInt remainder;
    };

    // The full 128-bit product of two words, from four 32-bit partial products.
    static constexpr WideInt MultiplyWords(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t mask = 0xFFFFFFFFu;
        const std::uint64_t lowLow = (a & mask) * (b & mask);
        const std::uint64_t highLow = (a >> 32) * (b & mask);
        const std::uint64_t lowHigh = (a & mask) * (b >> 32);
        const std::uint64_t highHigh = (a >> 32) * (b >> 32);
        const std::uint64_t middle = (lowLow >> 32) + (highLow & mask) + (lowHigh & mask);
        return FromWords(highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
                         (middle << 32) | (lowLow & mask));
    }

    // Magnitudes divided bit by bit, then the signs applied; `b` must not be zero.
    static constexpr Division Divide(WideInt a, WideInt b) {
        const bool negativeQuotient = a.negative() != b.negative();
        const bool negativeRemainder = a.negative();
        const WideInt<false> dividend(a.negative() ? -a : a);
        const WideInt<false> divisor(b.negative() ? -b : b);
        WideInt<false> quotient;
        WideInt<false> remainder;
        if (dividend.high() == 0 && divisor.high() == 0) {
            quotient = dividend.low() / divisor.low();
            remainder = dividend.low() % divisor.low();
        } else {
            // The remainder never exceeds the dividend's bits above `bit`: no overflow.
            for (int bit = 127; bit >= 0; --bit) {
                remainder = (remainder << 1) | ((dividend >> bit) & 1);
                if (remainder >= divisor) {
                    remainder -= divisor;
                    quotient |= WideInt<false>(1) << bit;
                }
            }
        }
        const WideInt q(quotient);
        const WideInt r(remainder);
        return {negativeQuotient ? -q : q, negativeRemainder ? -r : r};
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace huevista::model
