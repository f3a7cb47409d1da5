// The text engine of Linux builds:
// - fonts resolved through fontconfig (fontconfig_match.cpp), opened and sized by
//   FreeType the way GDI sizes them (freetype_font.cpp); a face that cannot draw plain
//   text is passed over, and where no installed face can, our built-in face draws
//   (builtin_font.cpp), said once on stderr;
// - each line laid out with whole-pixel hinted advances, its glyphs composed into one
//   coverage mask and blended over the target, turned counter-clockwise for upward text.
// Not thread-safe: one engine serves the one thread that paints.
#include "platform/text/freetype_text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/text/builtin_font.h"
#include "platform/text/coverage_mask.h"
#include "platform/text/fontconfig_match.h"
#include "platform/text/freetype_font.h"
#include "platform/utf8.h"

namespace huevista {
namespace {

// The size fontconfig hears of; it only tells bitmap strikes and optical sizes apart,
// so a cell height passes for an em.
double PatternPixelSize(const FontSpec& request) {
    const int height = request.height == 0 ? 16 : std::abs(request.height);
    return height * request.dpi / 96.0;
}

struct PlacedGlyph {
    const RasterGlyph* glyph;
    Point topLeft;  // of its ink, in the text box
};

class Engine final : public FreeTypeTextEngine {
  public:
    Engine() {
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
            if (fonts_[i]->request() == request) return static_cast<FontHandle>(i + 1);
        std::unique_ptr<RasterFont> font = openInstalled(request);
        if (!font) {
            sayNoFontDrawsText();
            font = std::make_unique<BuiltInFont>(request);
        }
        fonts_.push_back(std::move(font));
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

    void releaseFontLookup() override { matcher_.release(); }

  private:
    // The best installed face for the request that can draw plain text, or null.
    std::unique_ptr<RasterFont> openInstalled(const FontSpec& request) {
        if (!library_) return nullptr;
        std::unique_ptr<FreeTypeFont> opened;
        matcher_.findFace(request, PatternPixelSize(request), [&](const FaceLocation& face) {
            opened = FreeTypeFont::Open(library_, face, request);
            if (opened && !opened->drawsPlainText()) opened.reset();
            return opened != nullptr;
        });
        return opened;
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
        return fonts_[handle - 1].get();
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

    FT_Library library_ = nullptr;
    FontconfigMatcher matcher_;
    std::vector<std::unique_ptr<RasterFont>> fonts_;  // handle n is fonts_[n - 1]
    bool saidNoFont_ = false;
    std::vector<PlacedGlyph> placed_;
    CoverageMask mask_;
};

}  // namespace

std::unique_ptr<TextEngine> CreateFreeTypeTextEngine() {
    return std::make_unique<Engine>();
}

std::unique_ptr<FreeTypeTextEngine> CreateFreeTypeTextEngineWithRelease() {
    return std::make_unique<Engine>();
}

}  // namespace huevista
