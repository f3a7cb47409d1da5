/*
 * Tests the two-word 128-bit integer in two ways. Tables of results worked out by hand run on
 * every target; where the compiler has `__int128`, the operators also run over pairs from a shared
 * operand list and must give the same bits as the built-in type. Integer results of either kind
 * are reduced to a plain pair of words first, so that one equality and one printer serve signed,
 * unsigned and built-in values alike.
 */
#include "wide_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

namespace huevista::model {
namespace {

using Signed = WideInt<true>;
using Unsigned = WideInt<false>;

// With kTop, the sign bit of a high word, this builds the signed extremes: {kTop, 0} is -2^127 and
// {kTop - 1, kAll} is 2^127 - 1.
constexpr std::uint64_t kAll = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

struct Words {
    std::uint64_t high, low;
    bool operator==(const Words&) const = default;
};

// Takes the bits and not the value, so Signed(-1) and Unsigned(-1) give equal Words.
template <bool S>
Words WordsOf(WideInt<S> value) {
    return {value.high(), value.low()};
}

void PrintTo(const Words& words, std::ostream* out) {
    *out << std::hex << "{0x" << words.high << ", 0x" << words.low << "}";
}

// Results worked out by hand, for targets with no other 128-bit integer to compare with.
struct WordsCase {
    const char* what;
    Words result;
    Words expected;
};

TEST(WideInt, KnownResults) {
    const Signed minusSeven = -7;
    // Some expected words, worked through: kAll squared is 2^128 - 2^65 + 1, so the high word is
    // kAll - 1 and the low word 1. In {3, 5} times {7, 11} the cross products 33 and 35 add up to
    // the high word, while 3 * 7 lies at 2^128 and falls away. For the signed shift by 100, the
    // high word moves down by 36, which leaves 0x8000000 and drops the 0x30, and the sign fills
    // everything above.
    const WordsCase cases[] = {
        {"carry into the high word", WordsOf(Unsigned(kAll) + 1), {1, 0}},
        {"borrow from the high word", WordsOf(Unsigned::FromWords(1, 0) - 1), {0, kAll}},
        {"zero minus one wraps", WordsOf(Unsigned(0) - 1), {kAll, kAll}},
        {"negative int widens with its sign", WordsOf(Signed(std::int64_t{-2})), {kAll, kAll - 1}},
        {"negative int as unsigned keeps its bits", WordsOf(Unsigned(-1)), {kAll, kAll}},
        {"unsigned word does not widen a sign", WordsOf(Signed(kAll)), {0, kAll}},
        {"2^32 squared",
         WordsOf(Unsigned(std::uint64_t{1} << 32) * (std::uint64_t{1} << 32)),
         {1, 0}},
        {"largest word squared", WordsOf(Unsigned(kAll) * kAll), {kAll - 1, 1}},
        {"cross products reach the high word",
         WordsOf(Unsigned::FromWords(3, 5) * Unsigned::FromWords(7, 11)),
         {3 * 11 + 5 * 7, 55}},
        {"negative times positive", WordsOf(Signed(-3) * 5), WordsOf(Signed(-15))},
        {"2^64 / 3", WordsOf(Unsigned::FromWords(1, 0) / 3), {0, 0x5555555555555555}},
        {"2^64 % 3", WordsOf(Unsigned::FromWords(1, 0) % 3), {0, 1}},
        {"wide by wide", WordsOf(Unsigned::FromWords(6, 0) / Unsigned::FromWords(2, 0)), {0, 3}},
        {"divisor above 2^127",
         WordsOf(Unsigned::FromWords(kAll, kAll) / Unsigned::FromWords(kTop, 1)),
         {0, 1}},
        {"remainder of a divisor above 2^127",
         WordsOf(Unsigned::FromWords(kAll, kAll) % Unsigned::FromWords(kTop, 1)),
         {kTop - 1, kAll - 1}},
        {"-7 / 2 toward zero", WordsOf(minusSeven / 2), WordsOf(Signed(-3))},
        {"-7 % 2 takes the dividend's sign", WordsOf(minusSeven % 2), WordsOf(Signed(-1))},
        {"7 / -2 toward zero", WordsOf(Signed(7) / -2), WordsOf(Signed(-3))},
        {"7 % -2 takes the dividend's sign", WordsOf(Signed(7) % -2), {0, 1}},
        {"-(2^64) / -(2^32)",
         WordsOf(-Signed::FromWords(1, 0) / -Signed(std::int64_t{1} << 32)),
         {0, std::uint64_t{1} << 32}},
        {"1 << 127", WordsOf(Unsigned(1) << 127), {kTop, 0}},
        {"1 << 64", WordsOf(Unsigned(1) << 64), {1, 0}},
        {"shift across the words", WordsOf(Unsigned(kAll) << 4), {0xF, kAll << 4}},
        {"unsigned >> fills with zeros", WordsOf(Unsigned::FromWords(kTop, 0) >> 127), {0, 1}},
        {"signed >> fills with the sign", WordsOf(Signed::FromWords(kTop, 0) >> 127), {kAll, kAll}},
        {"signed >> 64 moves the high word",
         WordsOf(Signed::FromWords(kAll - 1, 0) >> 64),
         {kAll, kAll - 1}},
        {"signed >> 100",
         WordsOf(Signed::FromWords(kTop | 0x30, 0) >> 100),
         {kAll, 0xFFFFFFFFF8000000}},
        {"right shift across the words",
         WordsOf(Unsigned::FromWords(0xF, 0) >> 4),
         {0, 0xF000000000000000}},
        {"double 2^100", WordsOf(Signed(std::ldexp(1.0, 100))), {std::uint64_t{1} << 36, 0}},
        {"double -2.75 toward zero", WordsOf(Signed(-2.75)), WordsOf(Signed(-2))},
        {"double below 2^64", WordsOf(Signed(std::ldexp(1.0, 64) - 2048)), {0, kAll - 2047}},
    };
    // EXPECT and not ASSERT, so one wrong row is named and the rest are still checked.
    for (const WordsCase& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

// The comparison is already evaluated when the row is built, so a failure can show only the text
// in `what`, not the operands.
struct OrderCase {
    const char* what;
    bool result;
};

TEST(WideInt, Comparisons) {
    const OrderCase cases[] = {
        {"signed -1 below 0", Signed(-1) < 0},
        {"unsigned all ones above 0", Unsigned(-1) > 0},
        {"signed minimum below maximum",
         Signed::FromWords(kTop, 0) < Signed::FromWords(kTop - 1, kAll)},
        {"unsigned 2^127 above 2^127 - 1",
         Unsigned::FromWords(kTop, 0) > Unsigned::FromWords(kTop - 1, kAll)},
        {"low word decides between equal high words", Signed(-2) < Signed(-1)},
        {"high word decides first", Unsigned::FromWords(1, 0) > Unsigned(kAll)},
        {"equal", Signed(-5) == Signed(std::int64_t{-5})},
        {"not equal in the high word only", Unsigned::FromWords(1, 3) != Unsigned(3)},
        {"non-zero high word is true", static_cast<bool>(Unsigned::FromWords(1, 0))},
        {"zero is false", !static_cast<bool>(Signed(0))},
    };
    for (const OrderCase& c : cases)
        EXPECT_TRUE(c.result) << c.what;
}

struct DoubleCase {
    const char* what;
    Signed value;
    double expected;
};

TEST(WideInt, ToDoubleRoundsOnce) {
    // Past 2^64 doubles lie 4096 apart, so 2048 is exactly half a step. Past 2^104 the step is
    // 2^52. For 2^104 + 2^51 + 1 the conversion keeps 64 bits after a shift of 41, 2^63 + 1024,
    // itself a tie; the lost 1 is folded into the lowest kept bit and tips it upward. Without that
    // folding the result would be 2^104.
    const DoubleCase cases[] = {
        {"exact small value", Signed(12345), 12345.0},
        {"negative", Signed(-6), -6.0},
        {"2^53 + 1 ties to even", Signed(std::int64_t{1} << 53) + 1, std::ldexp(1.0, 53)},
        {"2^53 + 3 ties to even, upward", Signed(std::int64_t{1} << 53) + 3,
         std::ldexp(1.0, 53) + 4},
        {"2^64 + 2048 is a tie: to even", Signed::FromWords(1, 2048), std::ldexp(1.0, 64)},
        {"2^64 + 2049 is past the tie", Signed::FromWords(1, 2049), std::ldexp(1.0, 64) + 4096},
        {"2^104 + 2^51 is a tie: to even", Signed(1) << 104 | Signed(1) << 51,
         std::ldexp(1.0, 104)},
        {"a bit far below the tie rounds it up", Signed(1) << 104 | Signed(1) << 51 | 1,
         std::ldexp(1.0, 104) + std::ldexp(1.0, 52)},
        {"most negative", Signed::FromWords(kTop, 0), -std::ldexp(1.0, 127)},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(static_cast<double>(c.value), c.expected) << c.what;
}

#if defined(__SIZEOF_INT128__)
// `__extension__` keeps GCC and Clang from warning about the non-standard type in pedantic builds.
__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeUnsigned;

Words WordsOf(NativeUnsigned value) {
    return {static_cast<std::uint64_t>(value >> 64), static_cast<std::uint64_t>(value)};
}
// Converting to unsigned keeps the bits modulo 2^128, so a negative value yields the same words as
// its WideInt counterpart.
Words WordsOf(Native value) {
    return WordsOf(static_cast<NativeUnsigned>(value));
}
NativeUnsigned NativeOf(Unsigned value) {
    return NativeUnsigned(value.high()) << 64 | value.low();
}

// Operands that reach every carry, borrow and sign: small, word-sized, either sign,
// the extremes, and random bits of every width.
std::vector<Unsigned> Operands() {
    std::vector<Unsigned> values;
    // Five high words with seven low words give 35 fixed operands, zero and both signed extremes
    // among them.
    for (const std::uint64_t high : {std::uint64_t{0}, std::uint64_t{1}, kTop - 1, kTop, kAll})
        for (const std::uint64_t low :
             {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{7}, kTop - 1, kTop, kAll - 1, kAll})
            values.push_back(Unsigned::FromWords(high, low));
    std::mt19937_64 random(1234);
    for (int i = 0; i < 200; ++i) {
        // A width from 1 to 128 makes the shift below 127 to 0, inside the range `>>` accepts.
        // Shifting random words this way spreads the magnitudes; unshifted, nearly all of them
        // would need the full width.
        const int bits = static_cast<int>(random() % 128) + 1;
        Unsigned value = Unsigned::FromWords(random(), random());
        value >>= 128 - bits;
        values.push_back(value);
        // The negation wraps modulo 2^128, so a small value also supplies a small negative operand
        // once it is read as signed.
        values.push_back(-value);
    }
    return values;
}

// Every operator on every pair of operands, both signednesses, against the compiler's own.
TEST(WideInt, AgreesWithTheCompilersInteger) {
    // 35 fixed and 400 random operands make 189,225 pairs, and the work grows with the square of
    // the list.
    const std::vector<Unsigned> values = Operands();
    for (const Unsigned ua : values) {
        const NativeUnsigned na = NativeOf(ua);
        // The same 128 bits read as signed: an operand with the top bit set is large as `ua` and
        // negative as `sa`.
        const Signed sa(ua);
        const Native nsa = static_cast<Native>(na);
        for (const Unsigned ub : values) {
            const NativeUnsigned nb = NativeOf(ub);
            const Signed sb(ub);
            const Native nsb = static_cast<Native>(nb);
            // These operators produce the same bits for either signedness, so the unsigned form is
            // compared; many signed sums and products here would overflow the built-in type, which
            // is undefined. Order, division and right shift do depend on the sign and get signed
            // checks of their own.
            ASSERT_EQ(WordsOf(ua + ub), WordsOf(na + nb));
            ASSERT_EQ(WordsOf(ua - ub), WordsOf(na - nb));
            ASSERT_EQ(WordsOf(ua * ub), WordsOf(na * nb));
            ASSERT_EQ(WordsOf(ua & ub), WordsOf(na & nb));
            ASSERT_EQ(WordsOf(ua | ub), WordsOf(na | nb));
            ASSERT_EQ(WordsOf(ua ^ ub), WordsOf(na ^ nb));
            ASSERT_EQ(ua < ub, na < nb);
            ASSERT_EQ(ua == ub, na == nb);
            ASSERT_EQ(sa < sb, nsa < nsb);
            ASSERT_EQ(sa >= sb, nsa >= nsb);
            if (nb != 0) {
                ASSERT_EQ(WordsOf(ua / ub), WordsOf(na / nb));
                ASSERT_EQ(WordsOf(ua % ub), WordsOf(na % nb));
            }
            // The minimum over -1 overflows the built-in type.
            const bool overflows = nsb == -1 && sa == Signed::FromWords(kTop, 0);
            // The overflow case is left out for `%` too: the built-in remainder is undefined when
            // the quotient does not fit.
            if (nsb != 0 && !overflows) {
                ASSERT_EQ(WordsOf(sa / sb), WordsOf(nsa / nsb));
                ASSERT_EQ(WordsOf(sa % sb), WordsOf(nsa % nsb));
            }
        }
        // Stops at 127 because shifting the built-in type by its full width is undefined. Counts 0
        // and 64 matter most, since WideInt treats them apart from their neighbours.
        for (int count = 0; count < 128; ++count) {
            ASSERT_EQ(WordsOf(ua << count), WordsOf(na << count)) << count;
            ASSERT_EQ(WordsOf(ua >> count), WordsOf(na >> count)) << count;
            ASSERT_EQ(WordsOf(sa >> count), WordsOf(nsa >> count)) << count;
        }
        // Negated in the unsigned type: the built-in minimum has no negative.
        ASSERT_EQ(WordsOf(-sa), WordsOf(NativeUnsigned{0} - na));
        ASSERT_EQ(static_cast<double>(sa), static_cast<double>(nsa));
        // Narrowing keeps the low word and ignores the high one, even when the value does not fit.
        ASSERT_EQ(static_cast<std::int64_t>(sa), static_cast<std::int64_t>(nsa));
    }
}

TEST(WideInt, FromDoubleAgreesWithTheCompilersInteger) {
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> fraction(-1.0, 1.0);
    for (int i = 0; i < 10000; ++i) {
        // The exponent is at most 126, so the magnitude never exceeds 2^126 and fits the signed
        // type, as both conversions require. Small exponents leave a fraction to cut toward zero;
        // large ones fill the high word.
        const double value = std::ldexp(fraction(random), static_cast<int>(random() % 127));
        ASSERT_EQ(WordsOf(Signed(value)), WordsOf(static_cast<Native>(value))) << value;
    }
}
#endif

}  // namespace
}  // namespace huevista::model
