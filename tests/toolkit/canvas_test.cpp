// Canvas drawing checked pixel by pixel on small bitmaps; the ellipse and the stretch copy
// are also checked against plain per-pixel reference versions of their rules.

#include "toolkit/canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/shapes.h"

namespace huevista {
namespace {

using testing::InsideEllipse;

// Paper, ink and fill must stay distinct, because Picture maps each of them to its own character.
// The outside colour has no character there; the stretch copy tests compare it pixel by pixel
// instead.
constexpr Color kPaper = MakeColor(255, 255, 255);
constexpr Color kInk = MakeColor(200, 0, 0);
constexpr Color kFill = MakeColor(0, 0, 200);
constexpr Color kOutside = MakeColor(0, 160, 0);

// The bitmap as rows of characters: '.' paper, '#' ink, 'o' fill, '?' anything else.
std::string Picture(const Bitmap& bitmap) {
    // Keyed by the converted Pixel values, since that is what the bitmap hands back.
    const std::map<Pixel, char> legend{
        {ToPixel(kPaper), '.'}, {ToPixel(kInk), '#'}, {ToPixel(kFill), 'o'}};
    std::string text;
    for (int y = 0; y < bitmap.height(); ++y) {
        // Each row begins with a line break rather than ending with one, so a failed comparison
        // prints the first row on a line of its own, aligned with the rest.
        text += '\n';
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto found = legend.find(bitmap.pixel(x, y));
            text += found == legend.end() ? '?' : found->second;
        }
    }
    return text;
}

// Joins the expected rows in the layout Picture produces, with the line break before each row. The
// two must change together, or no picture would ever match.
std::string Rows(std::initializer_list<const char*> rows) {
    std::string text;
    for (const char* row : rows)
        text += std::string("\n") + row;
    return text;
}

// A distinct pixel for every position, so a copy from the wrong place shows.
Bitmap Numbered(int width, int height) {
    Bitmap bitmap(width, height);
    // The row goes in above the lowest twelve bits and the column inside them: (39, 29) gives
    // 0x100000 + 0x1D000 + 0x27 = 0x11D027. Values stay distinct as long as the width is at most
    // 4096.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, static_cast<Pixel>(0x100000 + y * 0x1000 + x));
    return bitmap;
}

// Names each case of a parameterised suite after its `name` field.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& test) {
    // GoogleTest wants these names unique within a suite and made of letters, digits and
    // underscores, so a case name can hold no spaces.
    return test.param.name;
}

// ---------------------------------------------------------------- lines and rectangles

struct LineCase {
    const char* name;
    Point from;
    Point to;
    int width;
    // The expected Picture of the 7 x 6 bitmap the test draws on; any other size would fail every
    // case.
    std::string picture;
    // GoogleTest finds this by argument lookup and prints the short name in its messages instead
    // of the whole struct.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, DrawsUpToButNotIncludingTheEndPoint) {
    const LineCase& c = GetParam();
    Bitmap bitmap(7, 6, ToPixel(kPaper));
    Canvas(bitmap).line(c.from, c.to, Pen{kInk, c.width});
    EXPECT_EQ(Picture(bitmap), c.picture);
}

// The start is drawn and the end is not, so swapping the two shifts the line by a pixel. In the
// shallow case y rises by half a pixel per column and halves go down: columns 0 to 5 land on rows
// 1, 2, 2, 3, 3, 4. A wide pen stamps a square at each point: width 2 from x = 2 to 5 visits 2, 3
// and 4 and reaches one pixel up and left, which gives columns 1 to 4; width 3 reaches one pixel
// to every side.
INSTANTIATE_TEST_SUITE_P(
    Canvas, LineTest,
    ::testing::Values(
        LineCase{"Horizontal",
                 {1, 2},
                 {5, 2},
                 1,
                 Rows({".......", ".......", ".####..", ".......", ".......", "......."})},
        LineCase{"HorizontalLeftwards",
                 {5, 2},
                 {1, 2},
                 1,
                 Rows({".......", ".......", "..####.", ".......", ".......", "......."})},
        LineCase{"Vertical",
                 {3, 0},
                 {3, 4},
                 1,
                 Rows({"...#...", "...#...", "...#...", "...#...", ".......", "......."})},
        LineCase{"Diagonal",
                 {1, 1},
                 {5, 5},
                 1,
                 Rows({".......", ".#.....", "..#....", "...#...", "....#..", "......."})},
        LineCase{"DiagonalUpwards",
                 {5, 5},
                 {1, 1},
                 1,
                 Rows({".......", ".......", "..#....", "...#...", "....#..", ".....#."})},
        LineCase{"Shallow",
                 {0, 1},
                 {6, 4},
                 1,
                 Rows({".......", "#......", ".##....", "...##..", ".....#.", "......."})},
        LineCase{"SinglePointIsEmpty",
                 {3, 3},
                 {3, 3},
                 1,
                 Rows({".......", ".......", ".......", ".......", ".......", "......."})},
        LineCase{"WidthTwoSquaresUpAndLeft",
                 {2, 2},
                 {5, 2},
                 2,
                 Rows({".......", ".####..", ".####..", ".......", ".......", "......."})},
        LineCase{"WidthThreeCentred",
                 {2, 3},
                 {4, 3},
                 3,
                 Rows({".......", ".......", ".####..", ".####..", ".####..", "......."})},
        LineCase{"ClippedAtTheBitmapEdge",
                 {-3, 0},
                 {9, 0},
                 1,
                 Rows({"#######", ".......", ".......", ".......", ".......", "......."})}),
    CaseName<LineCase>);

TEST(CanvasTest, FillRectIsHalfOpenAndFrameRectUsesItsOutermostPixels) {
    Bitmap bitmap(8, 7, ToPixel(kPaper));
    Canvas canvas(bitmap);
    canvas.frameRect({0, 0, 8, 7}, kInk);
    // Covers columns 2 to 4 and rows 2 to 3; the right and bottom coordinates themselves are left
    // out.
    canvas.fillRect({2, 2, 5, 4}, kFill);
    canvas.fillRect({6, 3, 6, 5}, kFill);  // empty: right == left
    // Empty as well, as left equals right, so an empty frame must not leave a stray column behind.
    canvas.frameRect({3, 5, 3, 6}, kFill);
    EXPECT_EQ(Picture(bitmap), Rows({"########",  //
                                     "#......#",  //
                                     "#.ooo..#",  //
                                     "#.ooo..#",  //
                                     "#......#",  //
                                     "#......#",  //
                                     "########"}));
}

TEST(CanvasTest, FrameRectOfOneColumnIsALine) {
    Bitmap bitmap(4, 4, ToPixel(kPaper));
    // The left and right edges fall on the same column here, so the frame becomes column 1, rows 0
    // to 2.
    Canvas(bitmap).frameRect({1, 0, 2, 3}, kInk);
    EXPECT_EQ(Picture(bitmap), Rows({".#..", ".#..", ".#..", "...."}));
}

// A thicker frame grows inwards: the rectangle's outer edge stays where it is.
TEST(CanvasTest, ThickFrameRectGrowsInwards) {
    Bitmap bitmap(7, 6, ToPixel(kPaper));
    // With a thickness of 2, only columns 2 to 4 of rows 2 and 3 are left as paper.
    Canvas(bitmap).frameRect({0, 0, 7, 6}, kInk, 2);
    EXPECT_EQ(Picture(bitmap), Rows({"#######",  //
                                     "#######",  //
                                     "##...##",  //
                                     "##...##",  //
                                     "#######",  //
                                     "#######"}));
}

TEST(CanvasTest, PixelReadsBackAndIsBlackOutsideTheBitmap) {
    Bitmap bitmap(3, 3, ToPixel(kPaper));
    Canvas canvas(bitmap);
    canvas.setPixel({1, 2}, kInk);
    canvas.setPixel({3, 0}, kInk);  // beyond the right edge: ignored
    EXPECT_EQ(canvas.pixel({1, 2}), kInk);
    EXPECT_EQ(canvas.pixel({0, 0}), kPaper);
    // Reading outside the bitmap is allowed and yields black, a colour used nowhere else in this
    // test, so it can't be mistaken for paper or ink.
    EXPECT_EQ(canvas.pixel({-1, 0}), colors::kBlack);
    EXPECT_EQ(canvas.pixel({0, 3}), colors::kBlack);
    EXPECT_EQ(Picture(bitmap), Rows({"...", "...", ".#."}));
}

// ---------------------------------------------------------------- regions

TEST(CanvasTest, RegionMovesTheOriginAndClipsToItsArea) {
    Bitmap bitmap(10, 8, ToPixel(kPaper));
    Canvas canvas(bitmap);
    Canvas child = canvas.region({2, 3, 6, 7});
    // The origin is given in bitmap coordinates, but the clip rectangle in the region's own, so it
    // starts at (0, 0).
    EXPECT_EQ(child.origin(), (Point{2, 3}));
    EXPECT_EQ(child.clipRect(), (Rect{0, 0, 4, 4}));

    // Reaches past the region on all sides, so the clip alone decides that just the 4 x 4 area is
    // filled.
    child.fillRect({-5, -5, 50, 50}, kFill);
    child.setPixel({0, 0}, kInk);
    EXPECT_EQ(child.pixel({0, 0}), kInk);
    // A region reaching beyond its parent keeps only the part inside it.
    Canvas grandchild = child.region({3, 2, 20, 20});
    // The grandchild's corner is the bitmap's (2 + 3, 3 + 2) = (5, 5), and the child ends at (6,
    // 7), which leaves one column and two rows.
    EXPECT_EQ(grandchild.clipRect(), (Rect{0, 0, 1, 2}));
    grandchild.fillRect({0, 0, 20, 20}, kInk);

    EXPECT_EQ(Picture(bitmap), Rows({"..........",  //
                                     "..........",  //
                                     "..........",  //
                                     "..#ooo....",  //
                                     "..oooo....",  //
                                     "..ooo#....",  //
                                     "..ooo#....",  //
                                     ".........."}));
}

// ---------------------------------------------------------------- ellipses

TEST(CanvasTest, EllipseRowSpanMatchesThePixelTest) {
    // Runs through 7200 small boxes with odd, even and zero sizes. The negative corners catch
    // rounding that goes the wrong way below zero.
    for (int left = -3; left <= 1; ++left)
        for (int top = -2; top <= 1; ++top)
            for (int width = 0; width <= 19; ++width)
                for (int height = 0; height <= 17; ++height) {
                    const Rect box = Rect::FromSize({left, top}, {width, height});
                    // Looks two rows beyond the box at either end, and two columns further down,
                    // where the span must hold no pixel. For a box of zero width or height that
                    // goes for every row.
                    for (int y = box.top - 2; y < box.bottom + 2; ++y) {
                        const RowSpan span = EllipseRowSpan(box, y);
                        for (int x = box.left - 2; x < box.right + 2; ++x) {
                            const bool inSpan = x >= span.begin && x < span.end;
                            // An assertion rather than an expectation, so the first wrong pixel
                            // ends the test instead of flooding the output.
                            ASSERT_EQ(inSpan, InsideEllipse(box, x, y))
                                << "box " << left << "," << top << " " << width << "x" << height
                                << " at " << x << "," << y;
                        }
                    }
                }
}

TEST(CanvasTest, EllipseRowSpanOfALargeBoxIsExact) {
    // At 43000 x 32000 the products in InsideEllipse reach about 1.9e18 per term. That needs
    // 64-bit integers and still fits them, even with both terms added.
    const Rect box{-3000, -2000, 40000, 30000};
    // The first and last two rows, where the ellipse is narrowest, the two rows on either side of
    // the centre at y = 14000, and one row in between.
    for (int y : {-2000, -1999, 0, 13999, 14000, 29998, 29999}) {
        const RowSpan span = EllipseRowSpan(box, y);
        // Must hold before the checks below, since an empty span has no first and last pixel to
        // test.
        ASSERT_FALSE(span.empty()) << y;
        // Each end is checked from both sides: the outermost pixel of the span is inside and its
        // neighbour is not. This pins the span down without visiting up to 43000 pixels per row.
        EXPECT_TRUE(InsideEllipse(box, span.begin, y)) << y;
        EXPECT_FALSE(InsideEllipse(box, span.begin - 1, y)) << y;
        EXPECT_TRUE(InsideEllipse(box, span.end - 1, y)) << y;
        EXPECT_FALSE(InsideEllipse(box, span.end, y)) << y;
    }
}

struct EllipseCase {
    const char* name;
    Rect box;
    int penWidth;
    std::string picture;
    friend void PrintTo(const EllipseCase& c, std::ostream* os) { *os << c.name; }
};

class EllipseTest : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(EllipseTest, OutlineAndFillFollowTheInscribedEllipse) {
    const EllipseCase& c = GetParam();
    // The expected pictures are 10 x 8 to match, which leaves one pixel around the 8 x 6 box to
    // show how far a wide pen reaches.
    Bitmap bitmap(10, 8, ToPixel(kPaper));
    Canvas(bitmap).ellipse(c.box, Pen{kInk, c.penWidth}, kFill);
    EXPECT_EQ(Picture(bitmap), c.picture);
}

// The ink is what lies between an outer and an inner ellipse. For the box (1,1)-(9,7), width 1
// keeps the box as its outer ellipse and fills the ellipse of (2,2)-(8,6). Width 2 has the same
// inside but grows the outside by one pixel to (0,0)-(10,8). Width 3 keeps that outside and
// shrinks the inside to (3,3)-(7,5). In a 2 x 2 box nothing remains inside, so all four pixels are
// ink.
INSTANTIATE_TEST_SUITE_P(Canvas, EllipseTest,
                         ::testing::Values(EllipseCase{"WidthOneInsideTheBox",
                                                       {1, 1, 9, 7},
                                                       1,
                                                       Rows({"..........",  //
                                                             "...####...",  //
                                                             "..#oooo#..",  //
                                                             ".#oooooo#.",  //
                                                             ".#oooooo#.",  //
                                                             "..#oooo#..",  //
                                                             "...####...",  //
                                                             ".........."})},
                                           EllipseCase{"WidthTwoStraddlesTheBox",
                                                       {1, 1, 9, 7},
                                                       2,
                                                       Rows({"...####...",  //
                                                             ".########.",  //
                                                             "###oooo###",  //
                                                             "##oooooo##",  //
                                                             "##oooooo##",  //
                                                             "###oooo###",  //
                                                             ".########.",  //
                                                             "...####..."})},
                                           EllipseCase{"WidthThreeLeavesASmallInside",
                                                       {1, 1, 9, 7},
                                                       3,
                                                       Rows({"...####...",  //
                                                             ".########.",  //
                                                             "##########",  //
                                                             "###oooo###",  //
                                                             "###oooo###",  //
                                                             "##########",  //
                                                             ".########.",  //
                                                             "...####..."})},
                                           EllipseCase{"TooSmallForAnInside",
                                                       {2, 2, 4, 4},
                                                       1,
                                                       Rows({"..........",  //
                                                             "..........",  //
                                                             "..##......",  //
                                                             "..##......",  //
                                                             "..........",  //
                                                             "..........",  //
                                                             "..........",  //
                                                             ".........."})},
                                           EllipseCase{"EmptyBoxWidthOneDrawsNothing",
                                                       {4, 4, 4, 7},
                                                       1,
                                                       Rows({"..........",  //
                                                             "..........",  //
                                                             "..........",  //
                                                             "..........",  //
                                                             "..........",  //
                                                             "..........",  //
                                                             "..........",  //
                                                             ".........."})}),
                         CaseName<EllipseCase>);

TEST(CanvasTest, EllipseWithoutBrushLeavesTheInside) {
    Bitmap bitmap(10, 8, ToPixel(kPaper));
    // No brush means the inside is not written at all, so whatever was there before shows through
    // the ring.
    Canvas(bitmap).ellipse({1, 1, 9, 7}, Pen{kInk, 1}, std::nullopt);
    EXPECT_EQ(Picture(bitmap), Rows({"..........",  //
                                     "...####...",  //
                                     "..#....#..",  //
                                     ".#......#.",  //
                                     ".#......#.",  //
                                     "..#....#..",  //
                                     "...####...",  //
                                     ".........."}));
}

// The lens: a 140 x 140 surface with a ring of width 2 on the box (1,1)-(139,139).
TEST(CanvasTest, LensRingOfWidthTwoReachesTheSurfaceEdgeAndNoFurther) {
    // Two spare pixels all round show anything drawn beyond the lens surface.
    Bitmap bitmap(144, 144, ToPixel(kPaper));
    // The region asks for more than the bitmap has and is cut to 142 x 142. Columns and rows 140
    // and 141 therefore stay drawable, and a ring that ran over there would show instead of being
    // clipped away.
    Canvas lens = Canvas(bitmap).region({2, 2, 2000, 2000});
    lens.ellipse({1, 1, 139, 139}, Pen{kInk, 2}, kFill);

    // The surface is 140 wide, so its centre lies between pixels 69 and 70, and both must give the
    // same cross-section: two ink pixels, 136 of fill, two of ink.
    for (int middle : {69, 70}) {
        // Drawing stops at the region's edge but reading does not: column -1 is the bitmap's
        // column 1, so the answer is paper and not the black of a position off the bitmap.
        EXPECT_EQ(lens.pixel({-1, middle}), kPaper);
        EXPECT_EQ(lens.pixel({0, middle}), kInk);
        EXPECT_EQ(lens.pixel({1, middle}), kInk);
        EXPECT_EQ(lens.pixel({2, middle}), kFill);
        EXPECT_EQ(lens.pixel({137, middle}), kFill);
        EXPECT_EQ(lens.pixel({138, middle}), kInk);
        EXPECT_EQ(lens.pixel({139, middle}), kInk);
        EXPECT_EQ(lens.pixel({140, middle}), kPaper);
        EXPECT_EQ(lens.pixel({middle, 0}), kInk);
        EXPECT_EQ(lens.pixel({middle, 2}), kFill);
        EXPECT_EQ(lens.pixel({middle, 139}), kInk);
    }
    // In lens coordinates the bitmap runs from -2 to 141, so this walks the four lines just beyond
    // the surface from end to end.
    for (int i = -2; i < 142; ++i) {
        ASSERT_EQ(lens.pixel({i, -1}), kPaper) << i;
        ASSERT_EQ(lens.pixel({i, 140}), kPaper) << i;
        ASSERT_EQ(lens.pixel({-1, i}), kPaper) << i;
        ASSERT_EQ(lens.pixel({140, i}), kPaper) << i;
    }
    // Symmetric in both axes and across the diagonal.
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x) {
            ASSERT_EQ(lens.pixel({x, y}), lens.pixel({139 - x, y})) << x << "," << y;
            ASSERT_EQ(lens.pixel({x, y}), lens.pixel({x, 139 - y})) << x << "," << y;
            // Swapping x and y may change nothing because the box is square; rows and columns must
            // round alike.
            ASSERT_EQ(lens.pixel({x, y}), lens.pixel({y, x})) << x << "," << y;
        }
}

TEST(CanvasTest, FillEllipseCoversExactlyTheInsidePixels) {
    // A 13 x 7 box: with odd sizes the centre falls on a pixel, here (7, 5), rather than between
    // two.
    const Rect box{1, 2, 14, 9};
    Bitmap bitmap(16, 11, ToPixel(kPaper));
    Canvas(bitmap).fillEllipse(box, kFill);
    // Goes over the whole bitmap, so a pixel painted outside the ellipse fails the test just as a
    // missed one does.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(bitmap.pixel(x, y), ToPixel(InsideEllipse(box, x, y) ? kFill : kPaper))
                << x << "," << y;
}

// ---------------------------------------------------------------- clip ellipse

TEST(CanvasTest, ClipEllipseStopsDrawingAtTheInsidePixels) {
    const Rect box{3, 2, 20, 13};
    Bitmap bitmap(24, 16, ToPixel(kPaper));
    Canvas canvas(bitmap);
    canvas.setClipEllipse(box);
    canvas.fillRect({0, 0, 24, 16}, kFill);
    // Lies outside the ellipse, so it must leave no trace; single pixels obey the clip as fills
    // and lines do.
    canvas.setPixel({0, 0}, kInk);
    // Crosses the whole bitmap, so the clip has to cut it at both ends.
    canvas.line({0, 7}, {24, 7}, Pen{kInk, 1});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            // Ink wins over fill on row 7 because the line was drawn after the rectangle.
            const Color expected = !InsideEllipse(box, x, y) ? kPaper : y == 7 ? kInk : kFill;
            ASSERT_EQ(canvas.pixel({x, y}), expected) << x << "," << y;
        }

    canvas.removeClipEllipse();
    // The same rectangle that left the corner alone under the clip must reach it now.
    canvas.fillRect({0, 0, 24, 16}, kInk);
    EXPECT_EQ(canvas.pixel({0, 0}), kInk);
}

TEST(CanvasTest, ClipEllipseFollowsTheOriginAndCarriesIntoRegions) {
    Bitmap bitmap(20, 14, ToPixel(kPaper));
    // The parent canvas is a temporary that is gone after this statement, so a region has to work
    // without it.
    Canvas canvas = Canvas(bitmap).region({2, 1, 20, 14});
    canvas.setClipEllipse({1, 1, 16, 12});  // the bitmap's (3,2)-(18,13)
    const Rect box{3, 2, 18, 13};
    // The child covers the ellipse's right half only.
    Canvas child = canvas.region({8, 0, 18, 13});
    child.fillRect({-20, -20, 40, 40}, kFill);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool painted = x >= 10 && InsideEllipse(box, x, y);
            ASSERT_EQ(bitmap.pixel(x, y), ToPixel(painted ? kFill : kPaper)) << x << "," << y;
        }
}

TEST(CanvasTest, ClipEllipseSetOnARegionChildStaysInItsClipRect) {
    Bitmap bitmap(12, 10, ToPixel(kPaper));
    Canvas child = Canvas(bitmap).region({2, 2, 8, 8});
    child.setClipEllipse({-2, -2, 10, 10});  // larger than the child
    child.fillRect({-5, -5, 20, 20}, kFill);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // Both limits apply together, yet here the rectangle decides alone. The child's
            // farthest corner, (2, 2), gives u = v = -7 in InsideEllipse, and 49 + 49 = 98 is
            // within 12 * 12 = 144, so the ellipse takes nothing away.
            const bool painted =
                Rect{2, 2, 8, 8}.contains({x, y}) && InsideEllipse({0, 0, 12, 12}, x, y);
            ASSERT_EQ(bitmap.pixel(x, y), ToPixel(painted ? kFill : kPaper)) << x << "," << y;
        }
}

// ---------------------------------------------------------------- stretch copy

// Where the stretch copy rule says a destination pixel comes from.
Pixel StretchReference(const Bitmap& source, const Rect& sourceArea, Size destination, int dx,
                       int dy, Pixel outside) {
    // Multiplies before dividing and rounds down. With 4 source columns over 140 pixels, dx = 34
    // gives 136 / 140 = 0 and dx = 35 gives 140 / 140 = 1, so each column fills 35 pixels. The
    // area's corner is added after the division, so a negative corner can't upset the rounding.
    // The destination must not be empty.
    const int x = sourceArea.left +
                  static_cast<int>(std::int64_t{dx} * sourceArea.width() / destination.width);
    const int y = sourceArea.top +
                  static_cast<int>(std::int64_t{dy} * sourceArea.height() / destination.height);
    // The area may reach beyond the source. With columns -3 to 4 over 140 pixels, dx = 52 maps to
    // column -1 and takes the outside colour, while dx = 53 maps to column 0.
    return source.bounds().contains({x, y}) ? source.pixel(x, y) : outside;
}

// The widths of the runs of equal pixels along a row.
std::vector<int> RunWidths(const Bitmap& bitmap, int y) {
    std::vector<int> widths;
    for (int x = 0; x < bitmap.width(); ++x) {
        // The first pixel always opens a run, which keeps the comparison from reading column -1
        // and makes sure there is a last element to count in. Pixels a, a, b give widths 2 and 1.
        if (x == 0 || bitmap.pixel(x, y) != bitmap.pixel(x - 1, y)) widths.push_back(0);
        ++widths.back();
    }
    return widths;
}

struct StretchCase {
    const char* name;
    Rect sourceArea;  // of a 40 x 30 numbered source
    Rect destination;
    // Whether the copy runs under a clip ellipse, which the test derives from the destination.
    bool clipEllipse;
    friend void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }
};

class StretchCopyTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchCopyTest, EveryDrawnPixelComesFromTheRuleAndNothingElseChanges) {
    const StretchCase& c = GetParam();
    const Bitmap source = Numbered(40, 30);
    const Pixel outside = ToPixel(kOutside);
    Bitmap bitmap(150, 150, ToPixel(kPaper));
    Canvas canvas(bitmap);
    // The unequal amounts make the ellipse differ from a circle even in a square destination, so
    // mixed-up axes would show.
    const Rect ellipse = c.destination.inflated(-3, -5);
    if (c.clipEllipse) canvas.setClipEllipse(ellipse);
    canvas.stretchCopy(source, c.sourceArea, c.destination, kOutside);

    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x) {
            const bool drawn =
                c.destination.contains({x, y}) && (!c.clipEllipse || InsideEllipse(ellipse, x, y));
            // Offsets count from the destination's own corner, even where that lies off the
            // bitmap. With a left edge of -60, the bitmap's column 0 is dx = 60, which is source
            // column 60 * 17 / 140 = 7.
            const Pixel expected =
                drawn ? StretchReference(source, c.sourceArea, c.destination.size(),
                                         x - c.destination.left, y - c.destination.top, outside)
                      : ToPixel(kPaper);
            ASSERT_EQ(bitmap.pixel(x, y), expected) << x << "," << y;
        }
}

// The cases cover whole and uneven enlargement, plain copying, shrinking, areas partly or wholly
// off the source, and a destination that begins left of the bitmap and ends below it. Shrinking 40
// columns to 12 skips some: the first four come from columns 0, 3, 6 and 10.
INSTANTIATE_TEST_SUITE_P(
    Canvas, StretchCopyTest,
    ::testing::Values(StretchCase{"FourTo140", {10, 10, 14, 14}, {5, 5, 145, 145}, false},
                      StretchCase{"SeventeenTo140", {3, 4, 20, 21}, {0, 0, 140, 140}, false},
                      StretchCase{"OneToOne", {0, 0, 40, 30}, {7, 9, 47, 39}, false},
                      StretchCase{"Shrinks", {0, 0, 40, 30}, {1, 1, 13, 11}, false},
                      StretchCase{"UnevenAxes", {2, 3, 9, 8}, {4, 4, 140, 64}, false},
                      StretchCase{"BeyondTopLeft", {-3, -2, 5, 6}, {0, 0, 140, 140}, false},
                      StretchCase{"BeyondBottomRight", {35, 26, 44, 33}, {0, 0, 140, 140}, false},
                      StretchCase{"WhollyOutside", {50, 50, 54, 54}, {0, 0, 40, 40}, false},
                      StretchCase{"FourTo140InEllipse", {10, 10, 14, 14}, {5, 5, 145, 145}, true},
                      StretchCase{"EdgeInEllipse", {-8, 20, 9, 37}, {0, 0, 140, 140}, true},
                      StretchCase{"PartlyOffTheCanvas", {0, 0, 17, 17}, {-60, 90, 80, 230}, true}),
    CaseName<StretchCase>);

TEST(CanvasTest, StretchCopyBlockSizes) {
    const Bitmap source = Numbered(17, 17);
    Bitmap lens(140, 140);
    Canvas canvas(lens);

    canvas.stretchCopy(source, {0, 0, 4, 4}, {0, 0, 140, 140}, kOutside);
    // Four source columns over 140 pixels divide evenly, giving four runs of 35.
    EXPECT_EQ(RunWidths(lens, 0), std::vector<int>(4, 35));

    canvas.stretchCopy(source, {0, 0, 17, 17}, {0, 0, 140, 140}, kOutside);
    // The second copy covers the first completely, so the last row shows nothing but the new
    // blocks. As 140 = 17 * 8 + 4, four of the seventeen runs are 9 wide and the others 8.
    const std::vector<int> widths = RunWidths(lens, 139);
    ASSERT_EQ(widths.size(), 17u);
    for (int width : widths)
        EXPECT_TRUE(width == 8 || width == 9) << width;
}

TEST(CanvasTest, StretchCopyKeepsTheDestinationOffsetsWhenClipped) {
    const Bitmap source = Numbered(4, 4);
    Bitmap bitmap(50, 50, ToPixel(kPaper));
    // The region starts inside the destination; the blocks must not shift with it.
    Canvas child = Canvas(bitmap).region({10, 10, 50, 50});
    // In bitmap coordinates the destination is (0,0)-(40,40), with blocks of 10 pixels, of which
    // the region hides the first row and column.
    child.stretchCopy(source, {0, 0, 4, 4}, {-10, -10, 30, 30}, kOutside);
    EXPECT_EQ(bitmap.pixel(9, 9), ToPixel(kPaper));
    // The first visible pixel lies in the second block both ways. A copy that restarted its count
    // at the clip edge would show source (0, 0) here.
    EXPECT_EQ(bitmap.pixel(10, 10), source.pixel(1, 1));
    EXPECT_EQ(bitmap.pixel(19, 19), source.pixel(1, 1));
    EXPECT_EQ(bitmap.pixel(20, 19), source.pixel(2, 1));
    EXPECT_EQ(bitmap.pixel(39, 39), source.pixel(3, 3));
    EXPECT_EQ(bitmap.pixel(40, 40), ToPixel(kPaper));
}

TEST(CanvasTest, StretchCopyFromItsOwnBitmapReadsTheOriginal) {
    Bitmap bitmap = Numbered(8, 8);
    // The bitmap is about to be source and target at once, so the expected values need a copy
    // taken beforehand.
    const Bitmap original = bitmap.clone();
    // Copying straight through in reading order would go wrong: (3, 3) is overwritten with (1, 1)
    // before (7, 7) gets to read it.
    Canvas(bitmap).stretchCopy(bitmap, {0, 0, 4, 4}, {0, 0, 8, 8}, kOutside);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(bitmap.pixel(x, y), original.pixel(x / 2, y / 2)) << x << "," << y;
}

// ---------------------------------------------------------------- copy

TEST(CanvasTest, CopyIsClippedAndLeavesWhatLiesBeyondTheSource) {
    const Bitmap source = Numbered(6, 5);
    Bitmap bitmap(10, 8, ToPixel(kPaper));
    Canvas child = Canvas(bitmap).region({1, 1, 9, 7});
    // The area starts two columns left of the source and runs past its bottom.
    child.copy(source, {-2, 2, 4, 8}, {3, 2});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // Bitmap (x, y) shows source (x - 6, y - 1) for source columns 0-3, rows 2-4.
            const int sx = x - 6, sy = y - 1;
            // Source column 3 would land on bitmap column 9, but the region ends before it, so
            // just columns 6 to 8 of rows 3 to 5 change.
            const bool copied = sx >= 0 && sx < 4 && sy >= 2 && sy < 5 && x < 9 && y < 7;
            ASSERT_EQ(bitmap.pixel(x, y), copied ? source.pixel(sx, sy) : ToPixel(kPaper))
                << x << "," << y;
        }
}

TEST(CanvasTest, CopyObeysTheClipEllipse) {
    const Bitmap source = Numbered(12, 12);
    Bitmap bitmap(12, 12, ToPixel(kPaper));
    Canvas canvas(bitmap);
    // The ellipse touches all four sides, so it is the corners that must stay paper: (0, 0) gives
    // 121 + 121 = 242, more than 144.
    canvas.setClipEllipse({0, 0, 12, 12});
    canvas.copy(source, source.bounds(), {0, 0});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(bitmap.pixel(x, y),
                      InsideEllipse({0, 0, 12, 12}, x, y) ? source.pixel(x, y) : ToPixel(kPaper))
                << x << "," << y;
}

struct OverlapCase {
    const char* name;
    // Where the area's top-left corner goes. The 5 x 5 area must still fit into the 9 x 9 bitmap
    // from there.
    Point to;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class CopyOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(CopyOverlapTest, CopiesWithinOneBitmapAsIfReadFirst) {
    Bitmap bitmap = Numbered(9, 9);
    const Bitmap original = bitmap.clone();
    // The cases move this area by at most two pixels along either axis, so source and target
    // always overlap.
    const Rect area{2, 2, 7, 7};
    const Point to = GetParam().to;
    Canvas(bitmap).copy(bitmap, area, to);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // Works back from a target pixel to its source. Outside the copied rectangle the
            // result may lie off the bitmap, so it is used just where `copied` holds.
            const Point from{x - to.x + area.left, y - to.y + area.top};
            const bool copied = Rect::FromSize(to, area.size()).contains({x, y});
            ASSERT_EQ(bitmap.pixel(x, y),
                      copied ? original.pixel(from.x, from.y) : original.pixel(x, y))
                << x << "," << y;
        }
}

// Each direction breaks a different naive loop. Moving down by two, a loop from the top would
// overwrite row 4 with row 2 before copying row 4 to row 6; moving up has the same trouble from
// the bottom, and left and right have it along a row.
INSTANTIATE_TEST_SUITE_P(Canvas, CopyOverlapTest,
                         ::testing::Values(OverlapCase{"Down", {2, 4}}, OverlapCase{"Up", {2, 0}},
                                           OverlapCase{"Right", {4, 2}},
                                           OverlapCase{"Left", {0, 2}},
                                           OverlapCase{"DownLeft", {1, 3}}),
                         CaseName<OverlapCase>);

// ---------------------------------------------------------------- text

// Stands in for a font engine: "draws" a text as its box with every pixel inverted, so
// a test sees where the box went and that the engine drew over what was there.
class InvertingTextEngine final : public TextEngine {
  public:
    // A fixed advance per byte makes boxes easy to work out: "ab" is 6 x 4 pixels.
    static constexpr int kAdvance = 3;
    static constexpr int kHeight = 4;

    FontHandle resolveFont(const FontSpec&) override { return 1; }
    FontMetrics metrics(FontHandle) override { return {3, 1}; }
    // Counts bytes, not characters, which comes to the same for the ASCII texts used here.
    Size measure(FontHandle, std::string_view utf8) override {
        return {kAdvance * static_cast<int>(utf8.size()), kHeight};
    }
    void draw(Bitmap& target, const Rect& clip, FontHandle font, std::string_view utf8,
              Point origin, Pixel, TextDirection) override {
        // Recorded as received, before any clipping, so a test can check exactly what the canvas
        // passed on.
        lastClip = clip;
        lastOrigin = origin;
        // The engine applies the clip rectangle itself; a clip ellipse is not among its arguments.
        const Rect box = Rect::FromSize(origin, measure(font, utf8)).intersected(clip);
        // Inverting depends on what is already there, and doing it twice undoes it, so a wrong
        // background or a second drawing would both show.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                target.setPixel(x, y, target.pixel(x, y) ^ 0xFFFFFF);
    }

    Rect lastClip;
    Point lastOrigin;
};

TEST(CanvasTest, DrawTextTranslatesTheOriginAndPassesTheClip) {
    InvertingTextEngine engine;
    Bitmap bitmap(10, 8, ToPixel(kPaper));
    Canvas child = Canvas(bitmap, &engine).region({2, 1, 7, 6});
    child.drawText(1, "ab", {1, 1}, kInk);
    // The engine works in bitmap coordinates: the region's corner (2, 1) plus the text's (1, 1)
    // gives (3, 2), and the clip is the region itself.
    EXPECT_EQ(engine.lastOrigin, (Point{3, 2}));
    EXPECT_EQ(engine.lastClip, (Rect{2, 1, 7, 6}));
}

TEST(CanvasTest, DrawTextWithoutAnEngineDoesNothing) {
    Bitmap bitmap(4, 4, ToPixel(kPaper));
    // A canvas made without an engine must ignore text rather than fail.
    Canvas(bitmap).drawText(1, "ab", {0, 0}, kInk);
    EXPECT_EQ(Picture(bitmap), Rows({"....", "....", "....", "...."}));
}

TEST(CanvasTest, DrawTextUnderAClipEllipseChangesOnlyInsidePixels) {
    InvertingTextEngine engine;
    const Bitmap original = Numbered(16, 12);
    Bitmap bitmap = original.clone();
    Canvas canvas = Canvas(bitmap, &engine).region({1, 1, 16, 12});
    canvas.setClipEllipse({1, 0, 13, 10});       // the bitmap's (2,1)-(14,11)
    canvas.drawText(1, "abcde", {-1, 3}, kInk);  // the bitmap's (0,4)-(15,8)
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // The region's own clip needs no mention, because the ellipse's box lies wholly within
            // it. On row 4 the text covers columns 0 to 14, but just 2 to 13 are inside the
            // ellipse.
            const bool inverted =
                Rect{0, 4, 15, 8}.contains({x, y}) && InsideEllipse({2, 1, 14, 11}, x, y);
            // A numbered background gives every pixel its own expected value. Inside, it must be
            // inverted exactly once; outside, it must be the original, even where the text box
            // covers it.
            ASSERT_EQ(bitmap.pixel(x, y), original.pixel(x, y) ^ (inverted ? 0xFFFFFFu : 0u))
                << x << "," << y;
        }
}

}  // namespace
}  // namespace huevista
