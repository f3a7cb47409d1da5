// The magnifier lens: its geometry, its idle face and a rendered view, pixel by pixel.

#include "sampling/lens.h"

#include <gtest/gtest.h>

#include <string>

#include "support/shapes.h"

namespace huevista {
namespace {

using testing::At;
using testing::InsideEllipse;

struct GeometryCase {
    Size lens;
    unsigned shift;
    Point sample;
    Rect source;
    Point crossFromX, crossToX, crossFromY, crossToY;
};

class LensGeometryTable : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(LensGeometryTable, SourceSquareAndCrosshair) {
    const GeometryCase& c = GetParam();
    const LensGeometry g = LensGeometry::For(c.lens, c.sample, c.shift);
    EXPECT_EQ(g.source, c.source);
    EXPECT_EQ(g.destination, (Rect{0, 0, c.lens.width, c.lens.height}));
    EXPECT_EQ(g.clipEllipse, (Rect{2, 2, c.lens.width - 1, c.lens.height - 1}));
    EXPECT_EQ(g.crossFromX, c.crossFromX);
    EXPECT_EQ(g.crossToX, c.crossToX);
    EXPECT_EQ(g.crossFromY, c.crossFromY);
    EXPECT_EQ(g.crossToY, c.crossToY);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LensGeometryTable,
    ::testing::Values(
        // 140 x 140: sources of 70, 35, 17, 8 and 4 pixels around (500, 300).
        GeometryCase{{140, 140},
                     1,
                     {500, 300},
                     At(465, 265, 70, 70),
                     {38, 70},
                     {102, 70},
                     {70, 38},
                     {70, 102}},
        GeometryCase{{140, 140},
                     2,
                     {500, 300},
                     At(483, 283, 35, 35),
                     {38, 70},
                     {102, 70},
                     {70, 38},
                     {70, 102}},
        GeometryCase{{140, 140},
                     3,
                     {500, 300},
                     At(492, 292, 17, 17),
                     {38, 70},
                     {102, 70},
                     {70, 38},
                     {70, 102}},
        GeometryCase{{140, 140},
                     4,
                     {500, 300},
                     At(496, 296, 8, 8),
                     {38, 70},
                     {102, 70},
                     {70, 38},
                     {70, 102}},
        GeometryCase{{140, 140},
                     5,
                     {500, 300},
                     At(498, 298, 4, 4),
                     {38, 70},
                     {102, 70},
                     {70, 38},
                     {70, 102}},
        // A wide, low lens: each axis is worked out on its own.
        GeometryCase{
            {101, 66}, 1, {0, 0}, At(-25, -16, 50, 33), {18, 33}, {82, 33}, {50, 1}, {50, 65}},
        GeometryCase{
            {101, 66}, 3, {10, 10}, At(4, 6, 12, 8), {18, 33}, {82, 33}, {50, 1}, {50, 65}},
        GeometryCase{
            {101, 66}, 5, {10, 10}, At(9, 9, 3, 2), {18, 33}, {82, 33}, {50, 1}, {50, 65}}));

constexpr Pixel kGrey = ToPixel(kLensBackground);
constexpr Pixel kBlue = ToPixel(kLensColor);
constexpr Pixel kWhite = 0xFFFFFF;

TEST(LensFace, GreyCornersRingDiscAndCross) {
    Bitmap lens(140, 140, 0x123456);
    PaintLensFace(lens);
    for (const Point corner :
         {Point{0, 0}, Point{139, 0}, Point{0, 139}, Point{139, 139}, Point{5, 5}})
        EXPECT_EQ(lens.pixel(corner.x, corner.y), kGrey) << corner.x << "," << corner.y;

    // Along the middle row: a two-pixel ring at each edge, then the white disc.
    const std::string expected = "BBW";
    for (int x : {0, 1})
        EXPECT_EQ(lens.pixel(x, 70), kBlue) << x;
    for (int x : {138, 139})
        EXPECT_EQ(lens.pixel(x, 70), kBlue) << x;
    EXPECT_EQ(lens.pixel(2, 70), kWhite);
    EXPECT_EQ(lens.pixel(137, 70), kWhite);
    EXPECT_EQ(lens.pixel(70, 0), kBlue);
    EXPECT_EQ(lens.pixel(70, 2), kWhite);

    // The cross: 64 pixels each way, the end points left out.
    for (int i = 38; i < 102; ++i) {
        EXPECT_EQ(lens.pixel(i, 70), kBlue) << i;
        EXPECT_EQ(lens.pixel(70, i), kBlue) << i;
    }
    EXPECT_EQ(lens.pixel(37, 70), kWhite);
    EXPECT_EQ(lens.pixel(102, 70), kWhite);
    EXPECT_EQ(lens.pixel(70, 102), kWhite);
    EXPECT_EQ(lens.pixel(69, 69), kWhite);
}

// At 150 % the lens is 210 pixels wide: its ring three pixels deep, its cross 96 pixels
// long, and the magnification still true (W >> 1 screen pixels across at 2x).
TEST(LensFace, ScaledFaceAt144Dpi) {
    const Scale scale(144);
    Bitmap lens(210, 210, 0x123456);
    PaintLensFace(lens, scale);
    const LensGeometry g = LensGeometry::For(lens.size(), {500, 400}, 1, scale);
    EXPECT_EQ(g.source, At(500 - 52, 400 - 52, 105, 105));
    EXPECT_EQ(g.ringWidth, 3);
    EXPECT_EQ(g.clipEllipse, (Rect{3, 3, 209, 209}));
    EXPECT_EQ(g.crossFromX, (Point{57, 105}));
    EXPECT_EQ(g.crossToX, (Point{153, 105}));

    EXPECT_EQ(lens.pixel(0, 0), kGrey);
    // Along the middle row: the ring, then the white disc, then the cross from 57 to 152.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(lens.pixel(x, 105), kBlue) << x;
    EXPECT_EQ(lens.pixel(3, 105), kWhite);
    EXPECT_EQ(lens.pixel(56, 105), kWhite);
    EXPECT_EQ(lens.pixel(57, 105), kBlue);
    EXPECT_EQ(lens.pixel(152, 105), kBlue);
    EXPECT_EQ(lens.pixel(153, 105), kWhite);
    EXPECT_EQ(lens.pixel(104, 104), kWhite) << "a one-pixel cross below 192 dpi";
}

// A screen whose pixels all differ, so that every copied block can be traced back.
Bitmap NumberedScreen(int width, int height) {
    Bitmap screen(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            screen.setPixel(x, y, Pixel(0x010000 * (x % 200) + 0x000100 * (y % 200) + 7));
    return screen;
}

bool OnCrosshair(int x, int y) {
    return (y == 70 && x >= 38 && x < 102) || (x == 70 && y >= 38 && y < 102);
}

struct BlockCase {
    unsigned shift;
    int sourceSize;
};

class RenderedLens : public ::testing::TestWithParam<BlockCase> {};

// Every lens pixel inside the clip shows the source pixel the replication rule names;
// the crosshair lies over it; the corners keep the face's grey.
TEST_P(RenderedLens, BlocksClippedToTheCircleUnderTheCrosshair) {
    const auto [shift, sourceSize] = GetParam();
    const Bitmap screen = NumberedScreen(400, 300);
    Bitmap lens(140, 140);
    PaintLensFace(lens);
    const Point sample{200, 150};
    RenderLens(lens, screen, sample, shift);

    const LensGeometry g = LensGeometry::For({140, 140}, sample, shift);
    Bitmap face(140, 140);
    PaintLensFace(face);
    ASSERT_EQ(g.source.width(), sourceSize);
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 140; ++x) {
            Pixel expected;
            if (OnCrosshair(x, y)) {
                expected = kBlue;
            } else if (InsideEllipse(g.clipEllipse, x, y)) {
                expected = screen.pixel(g.source.left + x * sourceSize / 140,
                                        g.source.top + y * sourceSize / 140);
            } else {
                expected = face.pixel(x, y);
            }
            ASSERT_EQ(lens.pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Magnifications, RenderedLens,
                         ::testing::Values(BlockCase{1, 70}, BlockCase{2, 35}, BlockCase{3, 17},
                                           BlockCase{4, 8}, BlockCase{5, 4}));

// At 32 times each source pixel is a block 35 pixels wide; at 8 times, 8 or 9. The
// blocks cut by the circle's edge at either end of row 30 (above the cross) are left out.
TEST(RenderedLensBlocks, WidthsOfTheBlocks) {
    const Bitmap screen = NumberedScreen(400, 300);
    const auto innerRuns = [&](unsigned shift) {
        Bitmap lens(140, 140);
        RenderLens(lens, screen, {200, 150}, shift);
        std::vector<int> runs{1};
        for (int x = 4; x < 136; ++x) {
            if (lens.pixel(x, 30) == lens.pixel(x - 1, 30))
                ++runs.back();
            else
                runs.push_back(1);
        }
        // Grey, a block cut by the circle, whole blocks, a cut block, grey.
        return std::vector<int>(runs.begin() + 2, runs.end() - 2);
    };
    EXPECT_EQ(innerRuns(5), (std::vector<int>{35, 35})) << "blocks at 0-34, 35-69, 70-104, 105-139";
    const std::vector<int> at8 = innerRuns(3);
    ASSERT_GE(at8.size(), 10u);
    for (const int width : at8)
        EXPECT_TRUE(width == 8 || width == 9) << width;
}

// Near the screen's edge the part of the source beyond it shows the window's grey.
TEST(RenderedLensEdges, BeyondTheScreenShowsTheWindowGrey) {
    const Bitmap screen = NumberedScreen(400, 300);
    Bitmap lens(140, 140);
    RenderLens(lens, screen, {0, 299}, 1);  // source from (-35, 264), 70 square
    EXPECT_EQ(lens.pixel(30, 70 - 1), kGrey) << "left of the screen";
    EXPECT_EQ(lens.pixel(72, 110), kGrey) << "below the screen";
    EXPECT_EQ(lens.pixel(72, 60), screen.pixel(1, 294)) << "on the screen";
}

}  // namespace
}  // namespace huevista
