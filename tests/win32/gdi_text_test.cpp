// The GDI text engine against the TextEngine contract, with the fonts Wine (or Windows)
// has: sizes in GDI's terms, upward text as the horizontal text turned, clipping, styles.

#include "platform/win32/gdi_text.h"
#include "support/ink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace huevista {
namespace {

// Draws short strings with one text engine per test and judges them by metrics, measured sizes and
// the pixels left on a bitmap. Expectations are mostly relations between two results of the same
// engine, such as bold against regular or clipped against whole, since the installed fonts decide
// the exact shapes. A test resolves a FontSpec to a handle first, then measures or draws with it;
// render() does both, leaving a margin that the pixel loops count on when they index.
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;
// Reaches far past the bitmaps here on all sides, so passing it amounts to drawing without a clip.
constexpr Rect kEverywhere{-100000, -100000, 100000, 100000};

const FontSpec kDefault{"MS Sans Serif", -11, false, false, false};
const FontSpec kStrip{"Verdana", -13, true, false, false};

// Works on a copy, so the constants stay as they are. All three styles are overwritten: a bold
// request stays bold only if `bold` is passed as true again.
FontSpec With(FontSpec request, bool bold, bool italic, bool underline) {
    request.bold = bold;
    request.italic = italic;
    request.underline = underline;
    return request;
}

using testing::InkAmount;
using testing::InkBounds;

class GdiTextTest : public ::testing::Test {
  protected:
    // Draws `text` on a white bitmap with room around it; the text box starts at `margin`.
    Bitmap render(FontHandle font, const std::string& text, TextDirection direction,
                  Pixel color = kBlack, const Rect& clip = kEverywhere) {
        const Size box = engine->measure(font, text);
        // Turned text swaps its box: 80 x 13 across needs 13 x 80 upward, which with the margins
        // makes a bitmap of 37 x 104.
        const Size turned = direction == TextDirection::Upward ? Size{box.height, box.width} : box;
        Bitmap bitmap(turned.width + 2 * margin, turned.height + 2 * margin, kWhite);
        // The origin is the top-left of the box as it appears on the bitmap, in both directions,
        // so the same point serves for either.
        engine->draw(bitmap, clip, font, text, {margin, margin}, color, direction);
        return bitmap;
    }

    static constexpr int margin = 12;
    std::unique_ptr<TextEngine> engine = CreateGdiTextEngine();
};

TEST_F(GdiTextTest, TheSameRequestGivesTheSameHandle) {
    const FontHandle first = engine->resolveFont(kDefault);
    // Checked first because 0 stands for no font: two failed requests would otherwise compare
    // equal below.
    ASSERT_NE(first, 0u);
    EXPECT_EQ(engine->resolveFont(kDefault), first);
    EXPECT_NE(engine->resolveFont(kStrip), first);
    EXPECT_NE(engine->resolveFont(With(kDefault, true, false, false)), first);
}

// A negative height is the character height: the cell is at least that tall and, with
// its internal leading, not much taller. A positive one is the cell itself.
TEST_F(GdiTextTest, HeightsFollowGdisConvention) {
    for (const int height : {-11, -13, -16, -24}) {
        const FontMetrics metrics = engine->metrics(engine->resolveFont({"Verdana", height}));
        EXPECT_GE(metrics.height(), -height) << height;
        // In whole numbers, -11 allows cells of 11 to 17 pixels (33 / 2 + 1) and -24 allows 24 to
        // 37.
        EXPECT_LE(metrics.height(), -height * 3 / 2 + 1) << height;
        EXPECT_GT(metrics.descent, 0) << height;
    }
    // Ascent and descent are rounded apart, so the cell may be a pixel over.
    for (const int height : {13, 20}) {
        const FontMetrics metrics = engine->metrics(engine->resolveFont({"Verdana", height}));
        EXPECT_NEAR(metrics.height(), height, 1);
    }
}

TEST_F(GdiTextTest, HeightsScaleWithTheDpi) {
    FontSpec doubled = kStrip;
    doubled.dpi = 192;
    const int normal = engine->metrics(engine->resolveFont(kStrip)).height();
    const int large = engine->metrics(engine->resolveFont(doubled)).height();
    // Doubling a rounded height doubles its rounding error too, hence the tolerance of 2: a cell
    // of 16 allows 30 to 34.
    EXPECT_NEAR(large, 2 * normal, 2);
}

TEST_F(GdiTextTest, MeasuresAdvanceWidthAndCellHeight) {
    const FontHandle font = engine->resolveFont(kDefault);
    const int cell = engine->metrics(font).height();
    // Empty text still has the height of a line, unlike text measured with an unknown handle,
    // which gives an empty Size.
    EXPECT_EQ(engine->measure(font, ""), (Size{0, cell}));
    const Size one = engine->measure(font, "W");
    const Size three = engine->measure(font, "WWW");
    EXPECT_GT(one.width, 0);
    EXPECT_EQ(three.width, 3 * one.width);
    EXPECT_EQ(three.height, cell);
    EXPECT_GT(engine->measure(font, "#FFFFFF").width, engine->measure(font, "#").width);
}

TEST_F(GdiTextTest, UnknownHandlesDrawAndMeasureNothing) {
    Bitmap bitmap(20, 20, kWhite);
    // No font has been resolved in this test, so 99 is a handle this engine never gave out.
    engine->draw(bitmap, kEverywhere, 99, "text", {0, 0}, kBlack, TextDirection::Horizontal);
    EXPECT_TRUE(InkBounds(bitmap).empty());
    EXPECT_EQ(engine->measure(0, "text"), Size{});
}

TEST_F(GdiTextTest, HorizontalInkLiesInTheTextBox) {
    const FontHandle font = engine->resolveFont(kDefault);
    const Size box = engine->measure(font, "HSL 100%");
    const Bitmap picture = render(font, "HSL 100%", TextDirection::Horizontal);
    const Rect ink = InkBounds(picture);
    ASSERT_FALSE(ink.empty());
    // The intersection equals the ink only when no inked pixel sticks out of the box.
    EXPECT_EQ(ink.intersected(Rect::FromSize({margin, margin}, box)), ink);
}

// Upward text is the horizontal rendering turned counter-clockwise, pixel for pixel:
// horizontal (x, y) lands at upward (y, width - 1 - x).
TEST_F(GdiTextTest, UpwardTextIsTheHorizontalTextTurned) {
    for (const FontSpec& request : {kDefault, kStrip, With(kStrip, true, true, true)}) {
        const FontHandle font = engine->resolveFont(request);
        // The leading and doubled spaces make blank advances count in the turned picture as well.
        const std::string text = "  Huevista  v1.2";
        const Size box = engine->measure(font, text);
        const Bitmap across = render(font, text, TextDirection::Horizontal);
        const Bitmap up = render(font, text, TextDirection::Upward);
        ASSERT_EQ(across.width() - 2 * margin, up.height() - 2 * margin);
        int differences = 0;
        // Starting at -margin takes in the border, so stray ink outside the box counts too. With a
        // box 80 wide, x = -12 reads upward row 103, the last, and x = 91 reads row 0.
        for (int y = -margin; y < box.height + margin; ++y)
            for (int x = -margin; x < box.width + margin; ++x)
                differences += across.pixel(margin + x, margin + y) !=
                               up.pixel(margin + y, margin + box.width - 1 - x);
        EXPECT_EQ(differences, 0) << request.face;
        // Two blank pictures would also match, so there must be ink.
        EXPECT_GT(InkAmount(up), 0);
    }
}

TEST_F(GdiTextTest, NothingIsDrawnOutsideTheClip) {
    const FontHandle font = engine->resolveFont(kStrip);
    const Bitmap whole = render(font, "Pick color", TextDirection::Horizontal);
    const Rect clip{margin + 10, margin + 3, margin + 30, margin + 9};
    const Bitmap clipped = render(font, "Pick color", TextDirection::Horizontal, kBlack, clip);
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            // Inside the clip the pixels must equal the unclipped ones: clipping may neither shift
            // the glyphs nor change their edges.
            const Pixel expected = clip.contains({x, y}) ? whole.pixel(x, y) : kWhite;
            ASSERT_EQ(clipped.pixel(x, y), expected) << x << "," << y;
        }
}

TEST_F(GdiTextTest, StylesChangeTheInk) {
    const std::string text = "Delphi";
    const FontHandle regular = engine->resolveFont(kDefault);
    const long plain = InkAmount(render(regular, text, TextDirection::Horizontal));
    const long bold = InkAmount(render(engine->resolveFont(With(kDefault, true, false, false)),
                                       text, TextDirection::Horizontal));
    EXPECT_GT(bold, plain);

    // The underline is a fully covered line below the baseline, in the text's colour.
    const FontSpec underlinedSpec = With(kDefault, false, false, true);
    const FontHandle underlined = engine->resolveFont(underlinedSpec);
    const Bitmap lined = render(underlined, text, TextDirection::Horizontal, 0xC00000);
    const int baseline = margin + engine->metrics(underlined).ascent;
    int fullRows = 0;
    for (int y = baseline; y < lined.height(); ++y) {
        bool full = true;
        // One column at each end is left out: a width of 30 checks x from 13 to 40. Descenders, as
        // in the "p", reach these rows too but leave gaps, so they do not make a full row.
        for (int x = margin + 1; x < margin + engine->measure(underlined, text).width - 1; ++x)
            full = full && lined.pixel(x, y) == 0xC00000;
        fullRows += full;
    }
    EXPECT_GE(fullRows, 1);
}

TEST_F(GdiTextTest, BlendsColouredTextOverWhatIsThere) {
    const FontHandle font = engine->resolveFont(kStrip);
    Bitmap background(60, 30, 0x336699);
    engine->draw(background, kEverywhere, font, "Hue", {4, 4}, 0xFFFFFF, TextDirection::Horizontal);
    bool white = false;
    bool untouched = false;
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x) {
            // White must appear exactly: a fully covered pixel takes the text's colour with
            // nothing of the background left in it.
            white = white || background.pixel(x, y) == 0xFFFFFF;
            untouched = untouched || background.pixel(x, y) == 0x336699;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(untouched);
}

TEST_F(GdiTextTest, NonAsciiAndIllFormedTextStillDraws) {
    const FontHandle font = engine->resolveFont(kStrip);
    EXPECT_GT(engine->measure(font, "\xC3\xA9").width, 0);  // é
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one. The character needs two UTF-16 units; the comparison asks only that it adds some width.
    EXPECT_GT(engine
                  ->measure(font,
                            "a\xF0\x9F\x8E\xA8"
                            "b")
                  .width,
              engine->measure(font, "ab").width);  // a🎨b
    // The byte 0xFF never occurs in valid UTF-8; the string must still leave some ink rather than
    // be dropped whole.
    EXPECT_GT(InkAmount(render(font,
                               "a\xFF"
                               "b",
                               TextDirection::Horizontal)),
              0);  // stray byte
}

}  // namespace
}  // namespace huevista
