/*
 * Checks the six texts that FormatColorNotations makes from one colour value. A table covers whole
 * colours, including values with a non-zero top byte, and a loop then sends every byte value
 * through each channel and compares the result with what snprintf prints.
 */
#include "readout/notations.h"

#include <gtest/gtest.h>

namespace huevista {
namespace {

// The colour holds red in its lowest byte: 0x563412 is red 0x12 = 18, green 0x34 = 52 and blue
// 0x56 = 86. The texts are red, green and blue in decimal, then the $, 0x and # forms; only the
// last puts red first.
struct NotationCase {
    const char* what;
    SampleColor color;
    std::array<std::string, 6> texts;
};

class Notations : public ::testing::TestWithParam<NotationCase> {};

TEST_P(Notations, GivesTheSixTextsInFieldOrder) {
    EXPECT_EQ(FormatColorNotations(GetParam().color), GetParam().texts) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Colors, Notations,
    ::testing::Values(
        NotationCase{"black", 0x000000, {"0", "0", "0", "$00000000", "0x000000", "#000000"}},
        NotationCase{"white", 0xFFFFFF, {"255", "255", "255", "$00FFFFFF", "0xFFFFFF", "#FFFFFF"}},
        NotationCase{"blue first except in HTML",
                     0x563412,
                     {"18", "52", "86", "$00563412", "0x563412", "#123456"}},
        NotationCase{"leading zero kept in hex only",
                     0x000005,
                     {"5", "0", "0", "$00000005", "0x000005", "#050000"}},
        NotationCase{"upper-case digits",
                     0xABCDEF,
                     {"239", "205", "171", "$00ABCDEF", "0xABCDEF", "#EFCDAB"}},
        NotationCase{
            "top byte ignored", 0xFF563412, {"18", "52", "86", "$00563412", "0x563412", "#123456"}},
        NotationCase{"all bits set reads as white",
                     0xFFFFFFFF,
                     {"255", "255", "255", "$00FFFFFF", "0xFFFFFF", "#FFFFFF"}}));

// Every channel value through every position: the decimal text and both hex digits.
TEST(NotationsEveryByte, MatchesPrintfInEachChannel) {
    for (unsigned value = 0; value < 256; ++value) {
        // Room for the longest text and its terminator: "255" here, two digits below.
        char decimal[4];
        char hex[3];
        std::snprintf(decimal, sizeof decimal, "%u", value);
        std::snprintf(hex, sizeof hex, "%02X", value);
        const auto red = FormatColorNotations(value);
        const auto green = FormatColorNotations(value << 8);
        const auto blue = FormatColorNotations(value << 16);
        ASSERT_EQ(red[0], decimal);
        ASSERT_EQ(green[1], decimal);
        ASSERT_EQ(blue[2], decimal);
        // Each hex form is tried with a different channel: 10 gives "#0A0000" from red, "0x000A00"
        // from green and "$000A0000" from blue.
        ASSERT_EQ(red[5], std::string("#") + hex + "0000");
        ASSERT_EQ(green[4], std::string("0x00") + hex + "00");
        ASSERT_EQ(blue[3], std::string("$00") + hex + "0000");
    }
}

}  // namespace
}  // namespace huevista
