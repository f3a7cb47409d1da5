// Which face draws when fontconfig's pick cannot: each engine here sees only the fonts of
// one fontconfig file in tests/fonts. A face without the letters, or with a cell far from
// a text face's, gives way to a sans face that can draw; with no usable face at all the
// built-in face draws, and the user is told once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/freetype_text.h"
#include "support/ink.h"

namespace huevista {
namespace {

using testing::InkAmount;
using testing::InkBounds;

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;
constexpr const char* kMathFace = "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf";

FontSpec Face(const char* face, int height, bool bold = false, bool italic = false,
              bool underline = false) {
    return {face, height, bold, italic, underline};
}

// The fonts the program's windows ask for.
const std::vector<FontSpec>& LayoutFonts() {
    static const std::vector<FontSpec> fonts = {
        Face("MS Sans Serif", -11),
        Face("MS Sans Serif", -11, true),
        Face("Verdana", -11),
        Face("Verdana", -13, true),
        Face("Verdana", -16, true),
        Face("Verdana", -24, true, true),
        Face("Verdana", -11, true, false, true),
    };
    return fonts;
}

// An engine that sees the fonts of tests/fonts/`conf` alone: fontconfig reads
// FONTCONFIG_FILE as the engine starts.
std::unique_ptr<TextEngine> EngineWith(const std::string& conf) {
    const std::string saved = std::getenv("FONTCONFIG_FILE") ? std::getenv("FONTCONFIG_FILE") : "";
    setenv("FONTCONFIG_FILE", (std::string(HUEVISTA_TEST_FONTS) + "/" + conf).c_str(), 1);
    std::unique_ptr<TextEngine> engine = CreateFreeTypeTextEngine();
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    return engine;
}

// Black text on white, exactly its box.
Bitmap RenderBox(TextEngine& engine, FontHandle font, std::string_view text) {
    const Size size = engine.measure(font, text);
    Bitmap bitmap(size.width, size.height, kWhite);
    engine.draw(bitmap, bitmap.bounds(), font, text, {0, 0}, kBlack, TextDirection::Horizontal);
    return bitmap;
}

// Ink that stays inside a box with a margin around it.
bool InkInsideItsBox(TextEngine& engine, FontHandle font, std::string_view text) {
    const Size size = engine.measure(font, text);
    const Point origin{8, 8};
    Bitmap bitmap(size.width + 16, size.height + 16, kWhite);
    engine.draw(bitmap, bitmap.bounds(), font, text, origin, kBlack, TextDirection::Horizontal);
    const Rect box = Rect::FromSize(origin, size);
    const Rect ink = InkBounds(bitmap);
    return !ink.empty() && ink.united(box) == box;
}

// Each request is drawn as DejaVu Sans of its size and style would be: the same cell,
// the same widths, the ink inside the box.
void ExpectTheSansFace(const char* conf, const std::vector<FontSpec>& requests) {
    const std::unique_ptr<TextEngine> engine = EngineWith(conf);
    for (const FontSpec& request : requests) {
        SCOPED_TRACE(std::string(conf) + ": " + request.face + " " +
                     std::to_string(request.height) + (request.bold ? " bold" : ""));
        FontSpec sans = request;
        sans.face = "DejaVu Sans";
        const FontHandle expected = engine->resolveFont(sans);
        const FontHandle font = engine->resolveFont(request);
        ASSERT_NE(font, 0u);
        EXPECT_EQ(engine->metrics(font).ascent, engine->metrics(expected).ascent);
        EXPECT_EQ(engine->metrics(font).descent, engine->metrics(expected).descent);
        EXPECT_EQ(engine->measure(font, "Huevista $00FF8040"),
                  engine->measure(expected, "Huevista $00FF8040"));
        // A slanted line may overhang its advance.
        if (!request.italic) {
            EXPECT_TRUE(InkInsideItsBox(*engine, font, "Huevista $00FF8040"));
        }
    }
}

// Without alias rules fontconfig offers the math face for every family it does not know;
// its cell is over four ems tall, so every label's text fell below its box.
TEST(FontFallbackTest, AMathFaceGivesWayToTheSansFace) {
    if (std::FILE* math = std::fopen(kMathFace, "rb")) {
        std::fclose(math);
    } else {
        GTEST_SKIP() << "DejaVu's math face (fonts-dejavu-extra) is not installed";
    }
    std::vector<FontSpec> requests = LayoutFonts();
    requests.push_back(Face("DejaVu Math TeX Gyre", -11));  // its name alone is not enough
    ExpectTheSansFace("math-and-sans.conf", requests);
}

// A face asked for by its name is offered whatever it lacks.
TEST(FontFallbackTest, AFaceWithoutLettersGivesWayToTheSansFace) {
    ExpectTheSansFace("digits-and-sans.conf",
                      {Face("Huevista Digits", -11), Face("Huevista Digits", -13, true)});
}

class NoFontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::testing::internal::CaptureStderr();
        engine = EngineWith("no-fonts.conf");
    }
    std::string said() {
        if (!captured_) {
            output_ = ::testing::internal::GetCapturedStderr();
            captured_ = true;
        }
        return output_;
    }
    void TearDown() override { said(); }

    std::unique_ptr<TextEngine> engine;

  private:
    bool captured_ = false;
    std::string output_;
};

TEST_F(NoFontsTest, EveryLayoutFontStillDrawsText) {
    for (const FontSpec& request : LayoutFonts()) {
        SCOPED_TRACE(request.face + " " + std::to_string(request.height));
        const FontHandle font = engine->resolveFont(request);
        ASSERT_NE(font, 0u);
        EXPECT_EQ(engine->resolveFont(request), font);
        EXPECT_GT(engine->metrics(font).height(), 0);
        EXPECT_TRUE(InkInsideItsBox(*engine, font, "Huevista v1.2 $00FF8040 #4080FF"));
        EXPECT_TRUE(InkInsideItsBox(*engine, font, "Ctrl+Shift+P (g, j, y)"));
    }
    const std::string message = said();
    EXPECT_NE(message.find("no installed font"), std::string::npos) << message;
    EXPECT_EQ(message.find("no installed font"), message.rfind("no installed font")) << message;
}

// The panel's captions in their layout boxes, 13 pixels tall.
TEST_F(NoFontsTest, CaptionsFitTheirBoxes) {
    const FontHandle font = engine->resolveFont(Face("MS Sans Serif", -11));
    ASSERT_NE(font, 0u);
    const struct {
        const char* text;
        int width;
    } captions[] = {{"R:", 11},    {"G:", 12}, {"Delphi:", 35}, {"C++:", 25},
                    {"HTML:", 35}, {"%", 8},   {"16", 15}};
    for (const auto& caption : captions) {
        const Size size = engine->measure(font, caption.text);
        EXPECT_LE(size.width, caption.width) << caption.text;
        EXPECT_LE(size.height, 13) << caption.text;
    }
}

// Readable: letters differ from each other, bold is heavier, and the face grows with
// the request and the dpi.
TEST_F(NoFontsTest, TheBuiltInFaceTellsLettersAndStylesApart) {
    const FontHandle plain = engine->resolveFont(Face("MS Sans Serif", -11));
    const FontHandle bold = engine->resolveFont(Face("MS Sans Serif", -11, true));
    std::vector<std::string> seen;
    for (const char* letter : {"H", "I", "O", "Q", "0", "8", "e", "c"}) {
        const Bitmap drawn = RenderBox(*engine, plain, letter);
        std::string pixels;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                pixels += drawn.pixel(x, y) == kWhite ? '.' : '#';
        for (const std::string& other : seen)
            EXPECT_NE(pixels, other) << letter;
        seen.push_back(pixels);
    }
    EXPECT_GT(InkAmount(RenderBox(*engine, bold, "Huevista")),
              InkAmount(RenderBox(*engine, plain, "Huevista")) * 11 / 10);

    FontSpec at192 = Face("MS Sans Serif", -11);
    at192.dpi = 192;
    const FontHandle large = engine->resolveFont(at192);
    EXPECT_EQ(engine->metrics(large).height(), 2 * engine->metrics(plain).height());
    EXPECT_EQ(InkBounds(RenderBox(*engine, large, "H")).height(),
              2 * InkBounds(RenderBox(*engine, plain, "H")).height());
}

}  // namespace
}  // namespace huevista
