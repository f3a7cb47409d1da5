// The text engines' promises, checked alike on FreeType and GDI: GDI's height rules for
// the same requests, a measured box that holds what is drawn, upward text that is the
// horizontal text turned.

#include "text_contract.h"

#include <string>
#include <vector>

#include "support/ink.h"
#include "support/layout_fonts.h"

namespace huevista::contract {
namespace {

using testing::InkAmount;
using testing::InkBounds;

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;
constexpr Rect kEverywhere{-100000, -100000, 100000, 100000};
constexpr int kMargin = 12;

using testing::Face;
using testing::LayoutFonts;

// Black text on white with kMargin pixels around its box.
Bitmap Render(TextEngine& engine, FontHandle font, const std::string& text,
              TextDirection direction) {
    const Size box = engine.measure(font, text);
    const Size turned = direction == TextDirection::Upward ? Size{box.height, box.width} : box;
    Bitmap bitmap(turned.width + 2 * kMargin, turned.height + 2 * kMargin, kWhite);
    engine.draw(bitmap, kEverywhere, font, text, {kMargin, kMargin}, kBlack, direction);
    return bitmap;
}

TEST_P(TextContract, EachRequestHasItsOwnStableHandle) {
    std::vector<FontHandle> handles;
    std::vector<FontSpec> requests = LayoutFonts();
    requests.push_back(Face("Verdana", -11, false, false, false, 144));
    for (const FontSpec& request : requests) {
        const FontHandle handle = engine->resolveFont(request);
        EXPECT_NE(handle, 0u) << request.face << " " << request.height;
        EXPECT_EQ(engine->resolveFont(request), handle) << request.face << " " << request.height;
        for (const FontHandle other : handles)
            EXPECT_NE(handle, other) << request.face << " " << request.height;
        handles.push_back(handle);
    }
}

// GDI's rule: a negative height is the character height, so the cell is at least that
// tall and, with its internal leading, not much taller; the capitals stand inside it. A
// positive height is the cell itself (ascent and descent are rounded apart, so a pixel
// over at most).
TEST_P(TextContract, HeightsFollowGdisRule) {
    for (const int height : {-11, -13, -16, -24}) {
        SCOPED_TRACE(height);
        const FontHandle font = engine->resolveFont(Face("Verdana", height));
        const FontMetrics metrics = engine->metrics(font);
        EXPECT_GE(metrics.height(), -height);
        EXPECT_LE(metrics.height(), -height * 3 / 2 + 1);
        EXPECT_GT(metrics.descent, 0);
        const int capital =
            InkBounds(Render(*engine, font, "H", TextDirection::Horizontal)).height();
        EXPECT_LE(capital, -height);
        EXPECT_GE(capital, -height / 2);
    }
    for (const int height : {8, 13, 20, 33}) {
        SCOPED_TRACE(height);
        const FontHandle font = engine->resolveFont(Face("Verdana", height));
        EXPECT_NEAR(engine->metrics(font).height(), height, 1);
        EXPECT_GT(engine->metrics(font).descent, 0);
    }
}

// Heights are given at 96 dpi: at 192 a font is the one twice its height at 96.
TEST_P(TextContract, HeightsGrowWithTheDpi) {
    for (const int height : {-11, 13}) {
        SCOPED_TRACE(height);
        const FontHandle scaled =
            engine->resolveFont(Face("Verdana", height, false, false, false, 192));
        const FontHandle doubled = engine->resolveFont(Face("Verdana", 2 * height));
        EXPECT_NEAR(engine->metrics(scaled).ascent, engine->metrics(doubled).ascent, 1);
        EXPECT_NEAR(engine->metrics(scaled).descent, engine->metrics(doubled).descent, 1);
        EXPECT_NEAR(engine->measure(scaled, "Huevista").width,
                    engine->measure(doubled, "Huevista").width, 2);
    }
}

// The measured box is one cell tall, grows with every character, and holds the ink
// drawn but for a glyph's overhang past its advance (an italic's lean, a hinted bar of a
// final L), and the ink spans it: the right end of the last letter lies less than half
// a cell from the box's end.
TEST_P(TextContract, TheMeasuredBoxHoldsWhatIsDrawn) {
    const std::string text = "Huevista v1.2 HSL";
    for (const FontSpec& request : LayoutFonts()) {
        SCOPED_TRACE(request.face + " " + std::to_string(request.height) +
                     (request.bold ? " bold" : "") + (request.italic ? " italic" : "") +
                     (request.underline ? " underlined" : ""));
        const FontHandle font = engine->resolveFont(request);
        const int cell = engine->metrics(font).height();
        EXPECT_EQ(engine->measure(font, ""), (Size{0, cell}));
        int previous = 0;
        for (std::size_t length = 1; length <= text.size(); ++length) {
            const Size size = engine->measure(font, std::string_view(text).substr(0, length));
            EXPECT_GT(size.width, previous) << length;
            EXPECT_EQ(size.height, cell) << length;
            previous = size.width;
        }
        const Size box = engine->measure(font, text);
        const Rect ink = InkBounds(Render(*engine, font, text, TextDirection::Horizontal));
        const Rect placed = Rect::FromSize({kMargin, kMargin}, box);
        ASSERT_FALSE(ink.empty());
        EXPECT_EQ(ink.intersected(placed.inflated(2, 0)), ink);
        EXPECT_TRUE(ink.top >= placed.top && ink.bottom <= placed.bottom) << "within the cell";
        EXPECT_LE(ink.left - placed.left, 3);
        EXPECT_LT(placed.right - ink.right, cell / 2);
    }
}

// Upward text is the horizontal rendering turned counter-clockwise, pixel for pixel:
// horizontal (x, y) lands at upward (y, width - 1 - x).
TEST_P(TextContract, UpwardTextIsTheHorizontalTextTurned) {
    const std::string text = "  Huevista  v1.2";
    for (const FontSpec& request : LayoutFonts()) {
        SCOPED_TRACE(request.face + " " + std::to_string(request.height));
        const FontHandle font = engine->resolveFont(request);
        const Size box = engine->measure(font, text);
        const Bitmap across = Render(*engine, font, text, TextDirection::Horizontal);
        const Bitmap up = Render(*engine, font, text, TextDirection::Upward);
        ASSERT_EQ(up.size(), (Size{box.height + 2 * kMargin, box.width + 2 * kMargin}));
        ASSERT_GT(InkAmount(up), 0);
        int differences = 0;
        for (int y = -kMargin; y < box.height + kMargin; ++y)
            for (int x = -kMargin; x < box.width + kMargin; ++x)
                differences += across.pixel(kMargin + x, kMargin + y) !=
                               up.pixel(kMargin + y, kMargin + box.width - 1 - x);
        EXPECT_EQ(differences, 0);
    }
}

}  // namespace
}  // namespace huevista::contract
