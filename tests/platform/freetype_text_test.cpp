/*
 * Draws and measures text through an engine and checks the pixels and sizes that come back, since
 * glyph shapes are visible here only as ink on a bitmap. The usual path is a font request resolved
 * to a handle, the handle measured, a white bitmap sized from that measure, and black text drawn
 * on it, so darkness stands for coverage. The later tests start an engine from a list of expected
 * faces, then confirm the fonts or release the font lookup, and compare its pictures with those of
 * a second, ordinary engine. There the order of calls matters: what is drawn before the
 * confirmation may come from a different face than what is drawn after it.
 */
#include "platform/text/freetype_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ink.h"
#include "support/layout_fonts.h"

// Runs under tests/fonts/fonts.conf: every face is a core DejaVu face or Liberation Sans, and
// italic exists only as a slanted regular face.

namespace huevista {
namespace {

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;
// Corners far outside the bitmaps drawn here, so that with this clip the bitmap's own edges are
// what limits the drawing.
constexpr Rect kEverywhere{-100000, -100000, 100000, 100000};

using testing::Face;
using testing::InkAmount;
using testing::InkBounds;
using testing::LayoutFonts;

// GoogleTest builds a new fixture for each test, so each starts with a new engine, and handles
// must not be carried from one test to another.
class FreeTypeTextTest : public ::testing::Test {
  protected:
    // A fatal ASSERT needs a function returning void, so a failure here is recorded and the test
    // goes on with handle 0, which measures and draws nothing.
    FontHandle resolve(const FontSpec& request) {
        const FontHandle handle = engine->resolveFont(request);
        EXPECT_NE(handle, 0u) << request.face << " " << request.height;
        return handle;
    }

    // Black text on a white bitmap of `size`.
    Bitmap render(FontHandle font, std::string_view text, Size size, Point origin,
                  TextDirection direction = TextDirection::Horizontal,
                  const Rect& clip = kEverywhere) {
        // White is 255 in each channel and the text is black, so a channel reads 255 minus the
        // glyph's coverage at that pixel.
        Bitmap bitmap(size.width, size.height, kWhite);
        engine->draw(bitmap, clip, font, text, origin, kBlack, direction);
        return bitmap;
    }

    // Horizontal text on a white bitmap exactly the size of its box.
    Bitmap renderBox(FontHandle font, std::string_view text) {
        return render(font, text, engine->measure(font, text), {0, 0});
    }

    // Counts the rows inked by an H, whose flat top and bottom make its ink a fair measure of the
    // capitals' height.
    int capitalHeight(const FontSpec& request) {
        return InkBounds(renderBox(resolve(request), "H")).height();
    }

    std::unique_ptr<TextEngine> engine = CreateFreeTypeTextEngine();
};

TEST_F(FreeTypeTextTest, ResolvesEveryLayoutFontToItsOwnStableHandle) {
    std::vector<FontHandle> handles;
    for (const FontSpec& request : LayoutFonts()) {
        const FontHandle handle = resolve(request);
        EXPECT_GT(engine->metrics(handle).height(), 0);
        EXPECT_GT(InkAmount(renderBox(handle, "Huevista")), 0) << request.face;
        handles.push_back(handle);
    }
    // Asks again only after the whole list has been resolved, so a handle has to survive the
    // requests that followed it. Comparing with j < i takes each pair once; the layout list must
    // hold no request twice for this to pass.
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(engine->resolveFont(LayoutFonts()[i]), handles[i]);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(handles[i], handles[j]);
    }
}

TEST_F(FreeTypeTextTest, AFaceNobodyInstalledStillGivesText) {
    const FontHandle font = resolve(Face("No Such Face At All", -11));
    EXPECT_GT(InkAmount(renderBox(font, "Huevista")), 0);
}

// The old Windows sans serif face is stood in for by a family with its widths, so that
// captions fit the boxes their layouts give them ("Delphi:" in 33 pixels).
TEST_F(FreeTypeTextTest, OldWindowsSansSerifTakesAMetricCompatibleFace) {
    for (const char* face : {"MS Sans Serif", "ms sans serif", "Microsoft Sans Serif"}) {
        const FontHandle font = resolve(Face(face, -11));
        const FontHandle standIn = resolve(Face("Liberation Sans", -11));
        EXPECT_EQ(engine->measure(font, "Delphi:").width, engine->measure(standIn, "Delphi:").width)
            << face;
        // The fixed number is needed beside the comparison above: if both names fell to one other
        // face, their widths would still agree.
        EXPECT_EQ(engine->measure(font, "Delphi:").width, 33) << face;
    }
}

TEST_F(FreeTypeTextTest, StylesChangeTheGlyphs) {
    struct Pair {
        FontSpec plain;
        FontSpec styled;
    };
    const Pair pairs[] = {
        {Face("Verdana", -13), Face("Verdana", -13, true)},
        {Face("MS Sans Serif", -11), Face("MS Sans Serif", -11, true)},
        // No italic face is installed: the slant is made by FreeType.
        {Face("Verdana", -13), Face("Verdana", -13, false, true)},
        {Face("Verdana", -13, true), Face("Verdana", -13, true, true)},
    };
    // Each pair differs in one style, bold or italic, and that decides which check applies.
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.styled.face + (pair.styled.italic ? " italic" : " bold"));
        const FontHandle plain = resolve(pair.plain);
        const FontHandle styled = resolve(pair.styled);
        const Bitmap plainText = renderBox(plain, "Huevista");
        const Bitmap styledText = renderBox(styled, "Huevista");
        if (pair.styled.bold != pair.plain.bold) {
            // Bold must add over a tenth: 1000 of ink in the plain text asks for more than 1100 in
            // the bold. The multiplication comes first because 11 / 10 alone is 1 in integer
            // arithmetic.
            EXPECT_GT(InkAmount(styledText), InkAmount(plainText) * 11 / 10);
            EXPECT_GE(styledText.width(), plainText.width());
        } else {
            // The slant must leave the advances alone. The sizes have to match before the loop,
            // which reads both bitmaps at the same coordinates.
            ASSERT_EQ(styledText.size(), plainText.size());
            bool differs = false;
            for (int y = 0; y < plainText.height() && !differs; ++y)
                for (int x = 0; x < plainText.width(); ++x)
                    differs = differs || plainText.pixel(x, y) != styledText.pixel(x, y);
            EXPECT_TRUE(differs);
        }
    }
}

TEST_F(FreeTypeTextTest, NegativeHeightIsTheEmInPixels) {
    // DejaVu's capitals stand 0.73 em tall.
    const int capital11 = capitalHeight(Face("Verdana", -11));
    // Twice the em should give twice the capitals: 0.73 * 11 is about 8 rows and 0.73 * 22 about
    // 16. The one pixel of tolerance below is for rounding to whole rows.
    const int capital22 = capitalHeight(Face("Verdana", -22));
    EXPECT_GE(capital11, 7);
    EXPECT_LE(capital11, 9);
    EXPECT_NEAR(capital22, 2 * capital11, 1);

    // The ascent of the win metrics is a little above one em.
    const FontMetrics metrics11 = engine->metrics(resolve(Face("Verdana", -11)));
    // Ascent and descent are rounded to whole pixels at each size, so doubling may be off by one.
    const FontMetrics metrics22 = engine->metrics(resolve(Face("Verdana", -22)));
    EXPECT_GE(metrics11.ascent, 9);
    EXPECT_LE(metrics11.ascent, 12);
    EXPECT_NEAR(metrics22.ascent, 2 * metrics11.ascent, 1);
    EXPECT_NEAR(metrics22.descent, 2 * metrics11.descent, 1);
}

// One engine serves windows of every dpi: a request at 192 dpi is the same font as one
// twice its height at 96.
TEST_F(FreeTypeTextTest, HeightsAreGivenAt96DotsPerInch) {
    // Takes the request by value, so the table entry keeps its own dpi and can be resolved
    // unscaled as well.
    const auto at192 = [](FontSpec request) {
        request.dpi = 192;
        return request;
    };
    const struct {
        FontSpec at96;
        FontSpec scaled;
    } cases[] = {{Face("Verdana", -22), Face("Verdana", -11)},
                 {Face("Verdana", 26), Face("Verdana", 13)}};
    // At 192 dpi a height counts 192 / 96 = 2 times: -11 becomes an em of 22 pixels, and 13
    // becomes a cell of 26. Both signs are covered because they mean different things.
    for (const auto& c : cases) {
        const FontHandle expected = resolve(c.at96);
        const FontHandle scaled = resolve(at192(c.scaled));
        // The same request without the dpi must get another handle; an engine that looked up fonts
        // by face and height alone would return the same one.
        EXPECT_NE(scaled, resolve(c.scaled)) << "the dpi is part of the request";
        EXPECT_EQ(engine->metrics(scaled).ascent, engine->metrics(expected).ascent);
        EXPECT_EQ(engine->metrics(scaled).descent, engine->metrics(expected).descent);
        EXPECT_EQ(engine->measure(scaled, "Huevista"), engine->measure(expected, "Huevista"));
    }
}

// A positive height fixes the whole cell, where a negative one fixes the em. The match must be
// exact at each size, with no pixel lost to rounding.
TEST_F(FreeTypeTextTest, PositiveHeightIsTheCellHeight) {
    for (const int cell : {8, 13, 16, 20, 33}) {
        SCOPED_TRACE(cell);
        const FontHandle font = resolve(Face("Verdana", cell));
        EXPECT_EQ(engine->metrics(font).height(), cell);
        EXPECT_EQ(engine->measure(font, "Hxg").height, cell);
        // Keeps the cell from being filled by the ascent alone, which would leave no room for the
        // tail of a g.
        EXPECT_GT(engine->metrics(font).descent, 0);
    }
}

TEST_F(FreeTypeTextTest, MeasureGrowsWithTheText) {
    const FontHandle font = resolve(Face("MS Sans Serif", -11));
    const int cell = engine->metrics(font).height();
    // Empty text has no width but still the full cell height, so an empty line keeps its place in
    // a layout.
    EXPECT_EQ(engine->measure(font, ""), (Size{0, cell}));
    const std::string text = "Huevista v1.2";
    int previous = 0;
    // Measures the prefixes of 1 to 13 bytes. The ninth ends in the space, which must therefore
    // widen the text though it has no ink. The text is plain ASCII, so cutting at a byte cannot
    // split a character.
    for (std::size_t length = 1; length <= text.size(); ++length) {
        const Size size = engine->measure(font, std::string_view(text).substr(0, length));
        EXPECT_GT(size.width, previous) << length;
        EXPECT_EQ(size.height, cell);
        previous = size.width;
    }
}

TEST_F(FreeTypeTextTest, InkStaysInsideTheTextBox) {
    // The origin leaves 7 columns and 5 rows free before the box, and the bitmaps below reach 10
    // pixels past it, so ink that spills is seen and not cut off.
    const Point origin{7, 5};
    for (const FontSpec& request : LayoutFonts()) {
        if (request.italic) continue;  // a slanted line may overhang its advance
        SCOPED_TRACE(request.face + " " + std::to_string(request.height));
        const FontHandle font = resolve(request);
        const std::string text = "Huevista $00FF8040 #4080FF";
        const Size size = engine->measure(font, text);
        const Rect box = Rect::FromSize(origin, size);
        const Rect ink = InkBounds(render(font, text, {box.right + 10, box.bottom + 10}, origin));
        EXPECT_FALSE(ink.empty());
        // Uniting the box with the ink leaves it unchanged exactly when no ink lies outside it.
        EXPECT_EQ(ink.united(box), box);

        // Turned text takes a box with width and height swapped, and the origin is still that
        // box's top-left corner.
        const Rect upwardBox = Rect::FromSize(origin, {size.height, size.width});
        const Rect upwardInk =
            InkBounds(render(font, text, {upwardBox.right + 10, upwardBox.bottom + 10}, origin,
                             TextDirection::Upward));
        EXPECT_FALSE(upwardInk.empty());
        EXPECT_EQ(upwardInk.united(upwardBox), upwardBox);
    }
}

TEST_F(FreeTypeTextTest, DrawsNothingOutsideTheClipOrTheBitmap) {
    const FontHandle font = resolve(Face("Verdana", -13, true));
    const std::string text = "Huevista  v1.2";
    const Point origin{20, 20};
    // The reference picture: big enough to hold the text's start with room around it, and the two
    // drawings below are compared with it pixel by pixel.
    const Bitmap whole = render(font, text, {160, 60}, origin);

    const Rect clip{31, 24, 70, 29};  // through the middle of the letters
    const Bitmap clipped = render(font, text, {160, 60}, origin, TextDirection::Horizontal, clip);
    // Partly off the bitmap's top-left corner: the same pixels, shifted.
    const Point shift{-25, -22};
    // The origin moves from (20, 20) to (-5, -2), so the text starts outside the bitmap. Its 40 by
    // 12 pixels show columns 25 to 64 and rows 22 to 33 of the whole picture; pixel (25, 22) there
    // is (0, 0) here.
    const Bitmap offEdge = render(font, text, {40, 12}, {origin.x + shift.x, origin.y + shift.y});

    bool inkInClip = false;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const bool inside = clip.contains({x, y});
            // Checks both sides of the clip: inside, the pixels are those of the unclipped
            // drawing, and outside, the white is untouched.
            EXPECT_EQ(clipped.pixel(x, y), inside ? whole.pixel(x, y) : kWhite) << x << "," << y;
            inkInClip = inkInClip || (inside && whole.pixel(x, y) != kWhite);
            const Point moved{x + shift.x, y + shift.y};
            // Most of the whole picture falls outside the small bitmap, where there is no pixel to
            // read.
            if (offEdge.bounds().contains(moved)) {
                EXPECT_EQ(offEdge.pixel(moved.x, moved.y), whole.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // A clip lying over blank pixels would pass the loop without proving anything.
    EXPECT_TRUE(inkInClip);
}

// The slant makes each glyph's box reach over its neighbours' ink.
TEST_F(FreeTypeTextTest, OverlappingGlyphsNeverEraseEachOther) {
    const FontHandle font = resolve(Face("Verdana", -16, true, true));
    const Size size = engine->measure(font, "HHHH");
    const Point origin{4, 2};
    // Both drawings use the bitmap size and origin of the longer text, so the first H falls on the
    // same pixels in each.
    const Bitmap one = render(font, "H", {size.width + 8, size.height + 4}, origin);
    const Bitmap four = render(font, "HHHH", {size.width + 8, size.height + 4}, origin);
    // Lower values are darker, so four letters must be at least as dark everywhere as the first
    // alone. A glyph that painted its box's background would leave lighter pixels on the neighbour
    // before it.
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            ASSERT_LE(four.pixel(x, y) & 0xFF, one.pixel(x, y) & 0xFF) << x << "," << y;
}

// Counter-clockwise: the horizontal pixel (x, y) of a box W wide lands on (y, W - 1 - x),
// so the first letter is at the bottom and the tops of the letters face left.
TEST_F(FreeTypeTextTest, UpwardTextIsHorizontalTextTurnedCounterClockwise) {
    // The underlined font is here so that the line is turned along with the letters.
    const FontSpec fonts[] = {Face("Verdana", -13, true), Face("MS Sans Serif", -11),
                              Face("Verdana", -11, true, false, true)};
    for (const FontSpec& request : fonts) {
        SCOPED_TRACE(request.face);
        const FontHandle font = resolve(request);
        const std::string text = "Huevista  v1.2";
        const Size box = engine->measure(font, text);
        const Bitmap horizontal = render(font, text, box, {0, 0});
        const Bitmap upward =
            render(font, text, {box.height, box.width}, {0, 0}, TextDirection::Upward);
        // Two blank bitmaps would also match. With a box 90 wide, the loop expects the horizontal
        // pixel (0, 0) at (0, 89), the bottom of the left column.
        ASSERT_GT(InkAmount(horizontal), 0);
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                ASSERT_EQ(upward.pixel(y, box.width - 1 - x), horizontal.pixel(x, y))
                    << x << "," << y;
    }
}

TEST_F(FreeTypeTextTest, UnderlineInksTheRowsBelowTheBaseline) {
    const FontHandle plain = resolve(Face("Verdana", -11, true));
    const FontHandle underlined = resolve(Face("Verdana", -11, true, false, true));
    // The text is drawn at the top of its bitmap, so the ascent is also the number of the first
    // row below the baseline.
    const int baseline = engine->metrics(plain).ascent;
    // None of these letters reaches below the baseline, so in the plain drawing those rows must be
    // white and whatever ink the other has there is the underline.
    const Bitmap without = renderBox(plain, "HEH");
    const Bitmap with = renderBox(underlined, "HEH");
    ASSERT_EQ(with.size(), without.size());

    int underlineRows = 0;
    for (int y = 0; y < with.height(); ++y) {
        bool fullRow = true;
        for (int x = 0; x < with.width(); ++x) {
            if (y < baseline) {
                EXPECT_EQ(with.pixel(x, y), without.pixel(x, y)) << x << "," << y;
            } else {
                EXPECT_EQ(without.pixel(x, y), kWhite) << x << "," << y;
            }
            // Stays true only for a row inked from the first column to the last, as an underline
            // across the whole width is.
            fullRow = fullRow && with.pixel(x, y) != kWhite;
        }
        if (fullRow) {
            EXPECT_GE(y, baseline);
            ++underlineRows;
        }
    }
    EXPECT_GE(underlineRows, 1);
}

TEST_F(FreeTypeTextTest, BlendsTheColourLinearlyByCoverage) {
    const FontHandle font = resolve(Face("Verdana", -13, true));
    const std::string text = "Huevista";
    const Size size{90, 24};
    const Point origin{3, 4};
    // Black on white records each pixel's coverage.
    const Bitmap coverage = render(font, text, size, origin);

    // The colours differ in each channel, and not in one direction: the low byte falls from 0xF0
    // to 0x20 while the high one rises from 0x20 to 0xC0.
    constexpr Pixel kBackground = 0x2080F0;
    constexpr Pixel kColor = 0xC04020;
    Bitmap coloured(size.width, size.height, kBackground);
    engine->draw(coloured, kEverywhere, font, text, origin, kColor, TextDirection::Horizontal);

    int partial = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const int alpha = 255 - static_cast<int>(coverage.pixel(x, y) & 0xFF);
            // Undoes black on white: a pixel left at 255 has coverage 0, and one at 0 has 255.
            if (alpha == 0) {
                EXPECT_EQ(coloured.pixel(x, y), kBackground) << x << "," << y;
                continue;
            }
            // Adds 1 for a partly covered pixel and 0 for a full one.
            partial += alpha < 255;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int below = (kBackground >> shift) & 0xFF;
                const int above = (kColor >> shift) & 0xFF;
                // The 127 rounds to the nearest value. For the low byte at alpha 128: (240 * 127 +
                // 32 * 128 + 127) / 255 = 136. The check allows a difference of 1, so the engine
                // may round in another way.
                const int expected = (below * (255 - alpha) + above * alpha + 127) / 255;
                const int actual = static_cast<int>((coloured.pixel(x, y) >> shift) & 0xFF);
                EXPECT_NEAR(actual, expected, 1) << x << "," << y << " shift " << shift;
            }
        }
    }
    EXPECT_GT(partial, 0);  // the glyphs are anti-aliased
}

TEST_F(FreeTypeTextTest, InvalidUtf8DrawsReplacementCharacters) {
    const FontHandle font = resolve(Face("MS Sans Serif", -11));
    // These three bytes are U+FFFD, the replacement character, in valid UTF-8, so its width is
    // known before broken input is tried.
    const Size replacement = engine->measure(font, "\xEF\xBF\xBD");
    EXPECT_GT(replacement.width, 0);
    EXPECT_EQ(engine->measure(font, "\xFF"), replacement);
    // A lead byte with nothing after it counts as one replacement, and the letter before it is
    // kept.
    EXPECT_EQ(engine->measure(font, "a\xC3").width,
              engine->measure(font, "a").width + replacement.width);

    // In turn: a lead byte alone, two bytes that UTF-8 does not use, a three-byte sequence cut
    // short, an encoded surrogate, and a value above U+10FFFF with a stray continuation byte. The
    // loop asks for ink, not for a certain number of replacements.
    for (const std::string_view text :
         {"\xC3", "\xFF\xFE", "abc\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80\x80"}) {
        const Size size = engine->measure(font, text);
        const Bitmap drawn = render(font, text, {size.width + 4, size.height + 4}, {2, 2});
        EXPECT_FALSE(InkBounds(drawn).empty());
    }
}

TEST_F(FreeTypeTextTest, AnUnknownHandleDrawsAndMeasuresNothing) {
    // Zero is the value the other tests take as a failed request; 999 was not handed out by this
    // engine, which has resolved nothing.
    for (const FontHandle handle : {FontHandle{0}, FontHandle{999}}) {
        EXPECT_EQ(engine->metrics(handle).height(), 0);
        EXPECT_EQ(engine->measure(handle, "Huevista"), Size{});
        EXPECT_TRUE(InkBounds(render(handle, "Huevista", {40, 20}, {0, 0})).empty());
    }
}

// Takes a request and not a handle, because the pictures compared come from different engines and
// each must resolve the font for itself.
Bitmap Drawn(TextEngine& engine, const FontSpec& request) {
    const FontHandle font = engine.resolveFont(request);
    const Size size = engine.measure(font, "Huevista 0123");
    // The size follows the measured text, so faces with other widths already differ in bitmap
    // size; the 4 pixel margin keeps ink that overhangs the box.
    Bitmap bitmap(size.width + 8, size.height + 8, kWhite);
    engine.draw(bitmap, kEverywhere, font, "Huevista 0123", {4, 4}, kBlack,
                TextDirection::Horizontal);
    return bitmap;
}

bool Same(const Bitmap& a, const Bitmap& b) {
    // Different sizes count as different pictures, and leaving here keeps the loop from reading
    // outside the smaller one.
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLiberationSans = HUEVISTA_TEST_LIBERATION_SANS;
const FontSpec kPanelFont = Face("MS Sans Serif", -11);  // Liberation Sans, as configured

// Before the fonts are confirmed an expected face draws, whatever the configuration
// says (here it wrongly expects DejaVu Sans); confirmed, the font takes the configured face
// and the engine says it changed.
TEST(FreeTypeTextFirstFrameTest, AnExpectedFaceDrawsUntilTheConfigurationSaysOtherwise) {
    const ExpectedFace expected[] = {{"MS Sans Serif", false, false, kDejaVuSans, 0, false, false}};
    const auto engine = CreateFreeTypeTextEngineForFirstFrame(expected);
    const auto fresh = CreateFreeTypeTextEngine();

    const Bitmap first = Drawn(*engine, kPanelFont);
    EXPECT_TRUE(Same(first, Drawn(*fresh, Face("DejaVu Sans", -11))));
    // Shows that the two faces can be told apart; if they drew alike, the check above would say
    // nothing about which was used.
    EXPECT_FALSE(Same(first, Drawn(*fresh, kPanelFont)));

    EXPECT_TRUE(engine->confirmFonts());
    // Drawn resolves the request again, so this looks at the font as it is handed out after the
    // confirmation.
    EXPECT_TRUE(Same(Drawn(*engine, kPanelFont), Drawn(*fresh, kPanelFont)));
    EXPECT_FALSE(engine->confirmFonts()) << "confirmed once";
}

TEST(FreeTypeTextFirstFrameTest, AnExpectedFaceTheConfigurationGivesTooIsKept) {
    const ExpectedFace expected[] = {
        {"ms sans serif", false, false, kLiberationSans, 0, false, false}};
    const auto engine = CreateFreeTypeTextEngineForFirstFrame(expected);
    const auto fresh = CreateFreeTypeTextEngine();
    const Bitmap first = Drawn(*engine, kPanelFont);
    EXPECT_TRUE(Same(first, Drawn(*fresh, kPanelFont)));
    // False, as the configuration gives the face that was expected and nothing drawn so far has
    // changed.
    EXPECT_FALSE(engine->confirmFonts());
    EXPECT_TRUE(Same(Drawn(*engine, kPanelFont), first));
}

// An expectation that cannot draw is no expectation: the configured face draws at once.
TEST(FreeTypeTextFirstFrameTest, AnExpectedFaceThatCannotDrawIsPassedOver) {
    struct Case {
        const char* name;
        ExpectedFace expected;
    };
    const Case cases[] = {
        {"no such file", {"MS Sans Serif", false, false, "/nonexistent/Sans.ttf", 0, false, false}},
        {"not a font", {"MS Sans Serif", false, false, "/etc/passwd", 0, false, false}},
        {"no face at that index", {"MS Sans Serif", false, false, kDejaVuSans, 7, false, false}},
        {"no plain text (a math face)",
         {"MS Sans Serif", false, false, "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf",
          0, false, false}},
        {"another weight", {"MS Sans Serif", true, false, kDejaVuSans, 0, false, false}},
    };
    const auto fresh = CreateFreeTypeTextEngine();
    const Bitmap configured = Drawn(*fresh, kPanelFont);
    for (const Case& c : cases) {
        // Passes a list of one expectation to a new engine, so no case inherits a font from the
        // one before.
        const auto engine = CreateFreeTypeTextEngineForFirstFrame({&c.expected, 1});
        EXPECT_TRUE(Same(Drawn(*engine, kPanelFont), configured)) << c.name;
        // The configured face was used from the start, so the confirmation has no change to
        // report.
        EXPECT_FALSE(engine->confirmFonts()) << c.name;
    }
}

// Once confirmed, every font comes from the configuration, expected or not.
TEST(FreeTypeTextFirstFrameTest, FontsAskedForAfterTheConfirmationComeFromTheConfiguration) {
    const ExpectedFace expected[] = {{"MS Sans Serif", false, false, kDejaVuSans, 0, false, false}};
    const auto engine = CreateFreeTypeTextEngineForFirstFrame(expected);
    // Confirming with no font resolved reports no change, yet it ends the use of expectations: the
    // list names DejaVu Sans, and the drawing below must still be the configured face.
    EXPECT_FALSE(engine->confirmFonts()) << "nothing drawn yet";
    const auto fresh = CreateFreeTypeTextEngine();
    EXPECT_TRUE(Same(Drawn(*engine, kPanelFont), Drawn(*fresh, kPanelFont)));
}

// The build asks the system's configuration what the program asks it: each face the build
// expects is the face a fresh engine gets there, for every size the layouts use.
TEST(FreeTypeTextFirstFrameTest, TheBuildsExpectationsAreWhatTheSystemsConfigurationGives) {
    // Copied into a string first, because the pointer from getenv may not outlive the unsetenv
    // below.
    const std::string tests = std::getenv("FONTCONFIG_FILE") ? std::getenv("FONTCONFIG_FILE") : "";
    unsetenv("FONTCONFIG_FILE");
    const auto engine = CreateFreeTypeTextEngineForFirstFrame();
    const auto fresh = CreateFreeTypeTextEngine();
    // Put back before the possible skip, which returns from the test at once and would leave later
    // tests on the system's configuration.
    if (!tests.empty()) setenv("FONTCONFIG_FILE", tests.c_str(), 1);
    if (BuiltExpectedFaces().empty()) GTEST_SKIP() << "the build expects no faces";
    for (const FontSpec& request : LayoutFonts())
        EXPECT_TRUE(Same(Drawn(*engine, request), Drawn(*fresh, request)))
            << request.face << " " << request.height << (request.bold ? " bold" : "")
            << (request.italic ? " italic" : "");
    EXPECT_FALSE(engine->confirmFonts());
}

// Once the program has its fonts the backend frees the font lookup: what was resolved
// draws as before, and a font asked for afterwards is the face a fresh engine gives, its
// configuration loaded again (and freed again when asked).
TEST(FreeTypeTextReleaseTest, FontsResolvedBeforeAndAfterTheReleaseDrawAsAFreshEngine) {
    const std::unique_ptr<FreeTypeTextEngine> released = CreateFreeTypeTextEngineForFirstFrame({});
    const std::unique_ptr<TextEngine> fresh = CreateFreeTypeTextEngine();
    const std::vector<FontSpec> fonts = LayoutFonts();
    // The first font is drawn before the release and the others after it; with a single font the
    // loop below would not run.
    ASSERT_GE(fonts.size(), 2u);
    const Bitmap before = Drawn(*released, fonts[0]);
    released->releaseFontLookup();
    EXPECT_TRUE(Same(Drawn(*released, fonts[0]), before));
    EXPECT_TRUE(Same(before, Drawn(*fresh, fonts[0])));
    for (std::size_t i = 1; i < fonts.size(); ++i) {
        EXPECT_TRUE(Same(Drawn(*released, fonts[i]), Drawn(*fresh, fonts[i]))) << fonts[i].face;
        // Frees the lookup again after each font, so the next one also has to load the
        // configuration anew.
        released->releaseFontLookup();
    }
}

}  // namespace
}  // namespace huevista
