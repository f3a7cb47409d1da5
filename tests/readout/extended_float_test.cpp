#include "readout/extended_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "exact_model.h"

namespace huevista {
namespace {

using model::Exact;

Exact ToExact(double value) {
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);
    return {static_cast<model::Int128>(std::ldexp(mantissa, 53)), exponent - 53};
}

double ToDouble(Exact value) {
    return std::ldexp(static_cast<double>(value.mantissa), value.exponent);
}

// What an x87 unit stores for a op b: the exact result rounded to 64 bits, then to 53.
double ExtendedThenStored(Exact exact) {
    return ToDouble(model::RoundToBits(model::RoundToBits(exact, 64), 53));
}

struct DoubleRoundingCase {
    const char* what;
    double a, b;
    char op;
    double extended;  // rounded to 64 bits, then to 53
    double direct;    // rounded to 53 bits once
};

double Apply(ExtendedFloat a, char op, ExtendedFloat b) {
    switch (op) {
        case '+':
            return static_cast<double>(a + b);
        case '-':
            return static_cast<double>(a - b);
        default:
            return static_cast<double>(a / b);
    }
}

// Each exact result lies just beside a midpoint between two doubles, closer than the
// 64-bit rounding can see: extended precision lands on the midpoint and goes to even.
TEST(ExtendedFloat, RoundsTwiceLikeTheHardware) {
    const double tiny = std::ldexp(1.0, -70);
    const double halfUlp = std::ldexp(1.0, -53);
    const DoubleRoundingCase cases[] = {
        {"sum just above a midpoint", 1.0, halfUlp + tiny, '+', 1.0, 1.0 + 2 * halfUlp},
        {"difference just below a midpoint", 1.0 + 4 * halfUlp, halfUlp + tiny, '-',
         1.0 + 4 * halfUlp, 1.0 + 2 * halfUlp},
        {"exact midpoint goes to even", 1.0, halfUlp, '+', 1.0, 1.0},
        {"exact quotient", 3.0, 4.0, '/', 0.75, 0.75},
        {"sign of a difference", 1.0, 2.0, '-', -1.0, -1.0},
        {"sum with zero", 0.0, 0.25, '+', 0.25, 0.25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Apply(c.a, c.op, c.b), c.extended) << c.what;
        const double direct = c.op == '+' ? c.a + c.b : c.op == '-' ? c.a - c.b : c.a / c.b;
        EXPECT_EQ(direct, c.direct) << c.what;
    }
}

// A random sweep over the ranges the conversion uses, each operation against the model.
TEST(ExtendedFloat, AgreesWithTheExactModel) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> fraction(0.5, 1.0);
    std::uniform_int_distribution<int> scale(-64, 3);  // the model aligns within 125 bits
    std::bernoulli_distribution negative;
    const auto draw = [&] {
        const double magnitude = std::ldexp(fraction(random), scale(random));
        return negative(random) ? -magnitude : magnitude;
    };
    for (int i = 0; i < 200000; ++i) {
        const double a = draw(), b = draw();
        const Exact ea = ToExact(a), eb = ToExact(b);
        ASSERT_EQ(Apply(a, '+', b), ExtendedThenStored(model::Add(ea, eb))) << a << " + " << b;
        ASSERT_EQ(Apply(a, '-', b), ExtendedThenStored(model::Subtract(ea, eb))) << a << " - " << b;
        ASSERT_EQ(Apply(a, '/', b),
                  ToDouble(model::RoundToBits(model::RoundQuotient(ea, eb, 64), 53)))
            << a << " / " << b;
    }
}

}  // namespace
}  // namespace huevista
