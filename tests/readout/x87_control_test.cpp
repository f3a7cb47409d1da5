// The hardware path sets the x87 unit up for itself: a thread that runs at 53-bit
// precision, or rounds another way, still gets the exact results, and keeps its own
// settings afterwards.

#include <gtest/gtest.h>

#include "readout/hsl.h"
#include "readout/hsl_paths.h"
#include "readout/x87_control.h"
#include "support/hsl_equal.h"

namespace huevista {
namespace {

struct ControlCase {
    const char* what;
    std::uint16_t bits;  // precision and rounding bits of the control word
};

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.what;
}

class X87Control : public ::testing::TestWithParam<ControlCase> {};

TEST_P(X87Control, ResultsAndTheCallersSettingsSurvive) {
    if (!kCanSetX87Control || !hsl_paths::kHasX87LongDouble) GTEST_SKIP() << "no x87 unit here";
    const std::uint16_t original = ReadX87Control();
    const auto changed =
        static_cast<std::uint16_t>((original & ~kX87PrecisionAndRounding) | GetParam().bits);
    WriteX87Control(changed);
    int misses = 0;
    for (unsigned R : {0u, 37u, 128u, 224u, 255u}) {
        for (unsigned G = 0; G < 256; ++G) {
            for (unsigned B = 0; B < 256; ++B) {
                const auto r = std::uint8_t(R), g = std::uint8_t(G), b = std::uint8_t(B);
                misses +=
                    !(hsl_paths::RGBToHSLX87(r, g, b) == hsl_paths::RGBToHSLPortable(r, g, b));
            }
        }
    }
    const std::uint16_t after = ReadX87Control();
    WriteX87Control(original);
    EXPECT_EQ(misses, 0) << GetParam().what;
    EXPECT_EQ(after, changed) << "the caller's control word is put back";
}

INSTANTIATE_TEST_SUITE_P(Settings, X87Control,
                         ::testing::Values(ControlCase{"53-bit precision, as Windows threads start",
                                                       0x0200},
                                           ControlCase{"24-bit precision", 0x0000},
                                           ControlCase{"rounding toward zero", 0x0F00},
                                           ControlCase{"the usual extended precision", 0x0300}));

}  // namespace
}  // namespace huevista
