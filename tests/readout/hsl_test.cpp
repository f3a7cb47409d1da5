/*
 * Checks the conversion from RGB to HSL on chosen colours, each stored with its expected H, S and
 * L on a scale of 0 to 100. One parameterized fixture feeds the same table to RGBToHSL and to
 * RGBToHSLPortable, so a colour that fails in one test alone points to that path and not to the
 * table.
 */
#include "readout/hsl.h"

#include <gtest/gtest.h>

#include "readout/hsl_paths.h"

namespace huevista {
namespace {

struct HSLCase {
    std::uint8_t R, G, B;
    std::uint8_t H, S, L;
    const char* what;
};

// GoogleTest finds this by argument-dependent lookup. The int casts matter: a uint8_t would be
// streamed as a character.
void PrintTo(const HSLCase& c, std::ostream* out) {
    *out << int(c.R) << "," << int(c.G) << "," << int(c.B) << " (" << c.what << ")";
}

// Hue is a fraction of the circle times 100: {4, 3, 0} gives (3 - 0) / 4 / 6 = 0.125, hence 12.5,
// and the tie goes to the even 12.
const HSLCase kCases[] = {
    {255, 0, 0, 0, 100, 50, "pure red"},
    {0, 255, 0, 33, 100, 50, "hue 33.33..."},
    {0, 0, 255, 67, 100, 50, "hue 66.66..."},
    {255, 255, 0, 17, 100, 50, "red and green tie: red branch"},
    {0, 255, 255, 50, 100, 50, "green and blue tie: green branch"},
    {255, 0, 255, 83, 100, 50, "negative sextant wrapped by adding 1"},
    {255, 0, 1, 100, 100, 50, "hue just below the full circle shows 100"},
    {255, 255, 255, 0, 0, 100, "white: grey axis"},
    {0, 0, 0, 0, 0, 0, "black"},
    {128, 128, 128, 0, 0, 50, "L is 50.196..."},
    {240, 240, 240, 0, 0, 94, "the window colour"},
    {4, 3, 0, 12, 100, 1, "H x 100 is exactly 12.5: ties to even"},
    {9, 7, 7, 0, 12, 3, "S x 100 is exactly 12.5: ties to even"},
    {102, 51, 153, 75, 50, 40, "S x 100 is 49.999... and rounds to 50"},
    {255, 254, 254, 0, 100, 100, "l >= 0.5 with s exactly 1"},
    {224, 24, 54, 97, 81, 49, "stored h just below 0.975: exact product rounds down"},
    {18, 52, 86, 58, 65, 20, "an ordinary colour"},
};

class HSLTable : public ::testing::TestWithParam<HSLCase> {};

TEST_P(HSLTable, BuildPath) {
    const HSLCase& c = GetParam();
    const HSL hsl = RGBToHSL(c.R, c.G, c.B);
    EXPECT_EQ(int(hsl.H), c.H);
    EXPECT_EQ(int(hsl.S), c.S);
    EXPECT_EQ(int(hsl.L), c.L);
}

TEST_P(HSLTable, PortablePath) {
    const HSLCase& c = GetParam();
    const HSL hsl = hsl_paths::RGBToHSLPortable(c.R, c.G, c.B);
    EXPECT_EQ(int(hsl.H), c.H);
    EXPECT_EQ(int(hsl.S), c.S);
    EXPECT_EQ(int(hsl.L), c.L);
}

INSTANTIATE_TEST_SUITE_P(Colors, HSLTable, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace huevista
