// The text engine of Linux builds:
// - fonts resolved through fontconfig (fontconfig_match.cpp), opened and sized by
//   FreeType the way GDI sizes them (freetype_font.cpp); a face that cannot draw plain
//   text is passed over, and where no installed face can, our built-in face draws
//   (builtin_font.cpp), said once on stderr;
// - for the first frame, a font with an expected face (expected_faces.h) takes it
//   without the configuration, which is read only when the fonts are confirmed; a font
//   the configuration gives another face takes that face then;
// - each line laid out with whole-pixel hinted advances, its glyphs composed into one
//   coverage mask and blended over the target, turned counter-clockwise for upward text.
// Not thread-safe: one engine serves the one thread that paints.
#include "platform/text/freetype_text.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/text/builtin_font.h"
#include "platform/text/coverage_mask.h"
#include "platform/text/fontconfig_match.h"
#include "platform/text/freetype_font.h"
#include "platform/utf8.h"

namespace huevista {
namespace {

struct PlacedGlyph {
    const RasterGlyph* glyph;
    Point topLeft;  // of its ink, in the text box
};

// A resolved font; `expected` is where its face was expected to be, until confirmed.
struct ResolvedFont {
    std::unique_ptr<RasterFont> font;
    std::optional<FaceLocation> expected;
};

class Engine final : public FreeTypeTextEngine {
  public:
    // Expecting faces, the configuration is read when first needed; with an expected
    // file missing (a machine unlike the one the program was built on) it is read at
    // once, on a thread, as nothing spares the first frame the wait.
    explicit Engine(std::span<const ExpectedFace> expected = {})
        : expected_(expected),
          matcher_(!expected.empty() && ExpectedFilesPresent(expected)
                       ? FontconfigMatcher::Loading::WhenFirstAsked
                       : FontconfigMatcher::Loading::AtOnce) {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    ~Engine() override {
        fonts_.clear();  // the faces go before the library that made them
        if (library_) FT_Done_FreeType(library_);
    }

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    FontHandle resolveFont(const FontSpec& request) override {
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].font->request() == request) return static_cast<FontHandle>(i + 1);
        ResolvedFont resolved = openExpected(request);
        if (!resolved.font) resolved.font = openInstalled(request);
        fonts_.push_back(std::move(resolved));
        return static_cast<FontHandle>(fonts_.size());
    }

    FontMetrics metrics(FontHandle handle) override {
        RasterFont* font = find(handle);
        return font ? font->metrics() : FontMetrics{};
    }

    Size measure(FontHandle handle, std::string_view utf8) override {
        RasterFont* font = find(handle);
        if (!font) return {};
        int width = 0;
        for (std::size_t position = 0; position < utf8.size();)
            width += font->glyph(NextCodePoint(utf8, position)).advance;
        return {width, font->metrics().height()};
    }

    void draw(Bitmap& target, const Rect& clip, FontHandle handle, std::string_view utf8,
              Point origin, Pixel color, TextDirection direction) override {
        RasterFont* font = find(handle);
        if (!font || utf8.empty() || target.empty()) return;
        const int width = layOut(*font, utf8);
        composeMask(*font, width);
        BlendMask(target, clip, mask_, origin, width, color, direction);
    }

    bool confirmFonts() override {
        expected_ = {};
        bool changed = false;
        for (ResolvedFont& resolved : fonts_) {
            if (!resolved.expected) continue;
            InstalledFont configured =
                library_ ? OpenInstalledFont(library_, matcher_, resolved.font->request(),
                                             &*resolved.expected)
                         : InstalledFont{};
            if (configured.location != *resolved.expected) {
                resolved.font =
                    withBuiltInFallback(std::move(configured.font), resolved.font->request());
                changed = true;
            }
            resolved.expected.reset();
        }
        return changed;
    }

    void releaseFontLookup() override {
        matcher_.release();
        for (ResolvedFont& resolved : fonts_)
            resolved.font->trim();
    }

  private:
    // The expected face for the request, while the fonts are not confirmed, when it is
    // there and can draw plain text; else no font.
    ResolvedFont openExpected(const FontSpec& request) {
        const ExpectedFace* expected = FindExpectedFace(expected_, request);
        if (!expected || !library_) return {};
        const FaceLocation location = expected->location();
        std::unique_ptr<RasterFont> font = OpenDrawableFont(library_, location, request);
        if (!font) return {};
        return {std::move(font), location};
    }

    // The best installed face for the request that can draw plain text, or the built-in
    // face.
    std::unique_ptr<RasterFont> openInstalled(const FontSpec& request) {
        std::unique_ptr<RasterFont> font;
        if (library_) font = OpenInstalledFont(library_, matcher_, request).font;
        return withBuiltInFallback(std::move(font), request);
    }

    std::unique_ptr<RasterFont> withBuiltInFallback(std::unique_ptr<RasterFont> font,
                                                    const FontSpec& request) {
        if (font) return font;
        sayNoFontDrawsText();
        return std::make_unique<BuiltInFont>(request);
    }

    // Once: the user sees boxy letters and should know why, and what to install.
    void sayNoFontDrawsText() {
        if (saidNoFont_) return;
        saidNoFont_ = true;
        std::fputs(
            "huevista: no installed font can draw the interface's text; using a built-in "
            "face. Install a text font (fonts-dejavu-core or fonts-liberation2, say).\n",
            stderr);
    }

    RasterFont* find(FontHandle handle) {
        if (handle == 0 || handle > fonts_.size()) return nullptr;
        return fonts_[handle - 1].font.get();
    }

    // Places the line's glyphs in its text box; returns the advance width.
    int layOut(RasterFont& font, std::string_view utf8) {
        placed_.clear();
        const int baseline = font.metrics().ascent;
        int pen = 0;
        for (std::size_t position = 0; position < utf8.size();) {
            const RasterGlyph& glyph = font.glyph(NextCodePoint(utf8, position));
            placed_.push_back({&glyph, {pen + glyph.left, baseline - glyph.top}});
            pen += glyph.advance;
        }
        return pen;
    }

    // The mask covers the text box and any ink that overhangs it.
    void composeMask(const RasterFont& font, int width) {
        const FontMetrics& metrics = font.metrics();
        Rect area{0, 0, width, metrics.height()};
        for (const PlacedGlyph& placed : placed_)
            area = area.united(
                Rect::FromSize(placed.topLeft, {placed.glyph->width, placed.glyph->height}));
        mask_.reset(area);
        for (const PlacedGlyph& placed : placed_)
            mask_.add(placed.glyph->coverage.data(), placed.glyph->width, placed.glyph->height,
                      placed.topLeft);
        if (font.request().underline) {
            const UnderlinePlacement& line = font.underline();
            const int top = metrics.ascent + line.offset;
            mask_.fill({0, top, width, top + line.thickness});
        }
    }

    std::span<const ExpectedFace> expected_;  // emptied once the fonts are confirmed
    FontconfigMatcher matcher_;
    FT_Library library_ = nullptr;
    std::vector<ResolvedFont> fonts_;  // handle n is fonts_[n - 1]
    bool saidNoFont_ = false;
    std::vector<PlacedGlyph> placed_;
    CoverageMask mask_;
};

}  // namespace

std::unique_ptr<TextEngine> CreateFreeTypeTextEngine() {
    return std::make_unique<Engine>();
}

std::unique_ptr<FreeTypeTextEngine> CreateFreeTypeTextEngineForFirstFrame(
    std::span<const ExpectedFace> expected) {
    return std::make_unique<Engine>(expected);
}

}  // namespace huevista
