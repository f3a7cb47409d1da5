// Layout scaling: lengths rounded to the nearest pixel, rectangles by their edges, line
// widths in whole pixels, and pixel art enlarged block by block.

#include "toolkit/scale.h"

#include <gtest/gtest.h>

#include <string>

namespace huevista {
namespace {

struct LengthCase {
    int dpi;
    int at96;
    int scaled;
};

class ScaleLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ScaleLengths, RoundToTheNearestPixelHalvesAwayFromZero) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(Scale(c.dpi).px(c.at96), c.scaled);
    EXPECT_EQ(Scale(c.dpi).px(-c.at96), -c.scaled) << "negative coordinates mirror";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScaleLengths,
    ::testing::Values(LengthCase{96, 173, 173}, LengthCase{144, 1, 2}, LengthCase{144, 3, 5},
                      LengthCase{144, 172, 258}, LengthCase{144, 434, 651}, LengthCase{120, 1, 1},
                      LengthCase{120, 2, 3}, LengthCase{120, 13, 16}, LengthCase{168, 2, 4},
                      LengthCase{168, 33, 58}, LengthCase{192, 11, 22}, LengthCase{72, 3, 2},
                      LengthCase{0, 50, 50}),
    [](const auto& test) {
        return std::to_string(test.param.dpi) + "dpi_" + std::to_string(test.param.at96);
    });

// Controls side by side at 96 dpi stay side by side, with no gap and no overlap, however
// their edges round; a size alone would not promise that.
TEST(Scale, NeighboursStayAdjacentAtEveryDpi) {
    for (int dpi = 96; dpi <= 288; ++dpi) {
        const Scale scale(dpi);
        const Rect left = scale.rect({40, 231, 56, 252});
        const Rect right = scale.rect({56, 231, 89, 252});
        EXPECT_EQ(left.right, right.left) << dpi;
        EXPECT_TRUE(left.intersected(right).empty()) << dpi;
    }
}

TEST(Scale, LinesAreWholePixels) {
    const struct {
        int dpi;
        int line;
    } cases[] = {{96, 1}, {120, 1}, {144, 1}, {168, 1}, {192, 2}, {240, 2}, {288, 3}, {48, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Scale(c.dpi).line(), c.line) << c.dpi;
}

TEST(ScalePixelArt, BlocksBetweenScaledEdges) {
    Bitmap art(3, 1);
    art.setPixel(0, 0, 0xAA);
    art.setPixel(1, 0, 0xBB);
    art.setPixel(2, 0, 0xCC);
    // At 1.5 the edges 0, 1, 2, 3 go to 0, 2, 3, 5: blocks two, one and two wide.
    const Bitmap scaled = ScalePixelArt(art, Scale(144));
    ASSERT_EQ(scaled.size(), (Size{5, 2}));
    const Pixel expected[] = {0xAA, 0xAA, 0xBB, 0xCC, 0xCC};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(scaled.pixel(x, y), expected[x]) << x << "," << y;

    const Bitmap same = ScalePixelArt(art, Scale(96));
    ASSERT_EQ(same.size(), art.size());
    EXPECT_EQ(same.pixel(1, 0), 0xBBu);
}

}  // namespace
}  // namespace huevista
