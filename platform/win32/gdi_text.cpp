// The text engine of Windows builds:
// - fonts from GDI's font mapper (CreateFontW): the request's height with GDI's own sign
//   convention, scaled from 96 dpi, its weight, italic and underline, anti-aliased;
// - advance widths from GetTextExtentPoint32W, ascent and descent from GetTextMetricsW;
// - each line drawn white on black into a scratch DIB section, its grey levels taken as
//   coverage and blended over the target within the clip, turned counter-clockwise for
//   upward text (the same blend the Linux engine uses, so both treat the contract alike).
// Follows MSDN: CreateFontW and LOGFONTW, GetTextExtentPoint32W, GetTextMetricsW,
// TextOutW, CreateDIBSection and GdiFlush.
// Not thread-safe: one engine serves the one thread that paints.
#include "platform/win32/gdi_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text/coverage_mask.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_dib.h"

namespace huevista {
namespace {

struct GdiFont {
    FontSpec request;
    HFONT handle = nullptr;
    FontMetrics metrics;
    int overhang = 0;  // how far ink may reach beyond the advance box, each side
};

// A white-on-black canvas that GDI draws a line on; grows to the largest line seen.
class ScratchSurface {
  public:
    ScratchSurface() = default;
    ScratchSurface(const ScratchSurface&) = delete;
    ScratchSurface& operator=(const ScratchSurface&) = delete;
    ~ScratchSurface() {
        if (bitmap_) DeleteObject(bitmap_);
    }

    // Makes room for `size` in `dc` and clears that much; false when GDI has no memory.
    bool prepare(HDC dc, Size size) {
        if (size.width > size_.width || size.height > size_.height) {
            const Size grown{std::max(size.width, size_.width),
                             std::max(size.height, size_.height)};
            const BITMAPINFO info = win32::TopDownInfo(grown.width, grown.height);
            void* bits = nullptr;
            HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (!bitmap) return false;
            SelectObject(dc, bitmap);
            if (bitmap_) DeleteObject(bitmap_);
            bitmap_ = bitmap;
            bits_ = static_cast<Pixel*>(bits);
            size_ = grown;
        }
        GdiFlush();
        for (int y = 0; y < size.height; ++y)
            std::fill_n(row(y), size.width, Pixel{0});
        return true;
    }

    Pixel* row(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * size_.width; }

  private:
    HBITMAP bitmap_ = nullptr;
    Pixel* bits_ = nullptr;
    Size size_;
};

class GdiTextEngine final : public TextEngine {
  public:
    GdiTextEngine() : dc_(CreateCompatibleDC(nullptr)) {
        if (!dc_) return;
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(255, 255, 255));
        SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }

    // The DC goes first: fonts and the scratch bitmap cannot be deleted while selected.
    ~GdiTextEngine() override {
        if (dc_) DeleteDC(dc_);
        for (GdiFont& font : fonts_)
            DeleteObject(font.handle);
    }

    GdiTextEngine(const GdiTextEngine&) = delete;
    GdiTextEngine& operator=(const GdiTextEngine&) = delete;

    FontHandle resolveFont(const FontSpec& request) override {
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].request == request) return static_cast<FontHandle>(i + 1);
        if (!dc_) return 0;
        GdiFont font{.request = request, .handle = createFont(request)};
        if (!font.handle) return 0;
        SelectObject(dc_, font.handle);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        font.metrics = {static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent)};
        // Italic and some faces reach past their advances; half a cell covers them.
        font.overhang = static_cast<int>(tm.tmOverhang) + font.metrics.height() / 2 + 1;
        fonts_.push_back(font);
        return static_cast<FontHandle>(fonts_.size());
    }

    FontMetrics metrics(FontHandle handle) override {
        const GdiFont* font = find(handle);
        return font ? font->metrics : FontMetrics{};
    }

    Size measure(FontHandle handle, std::string_view utf8) override {
        const GdiFont* font = find(handle);
        if (!font) return {};
        return {advance(*font, win32::Widen(utf8)), font->metrics.height()};
    }

    void draw(Bitmap& target, const Rect& clip, FontHandle handle, std::string_view utf8,
              Point origin, Pixel color, TextDirection direction) override {
        const GdiFont* font = find(handle);
        if (!font || utf8.empty() || target.empty()) return;
        const std::wstring text = win32::Widen(utf8);
        const int width = advance(*font, text);
        // The scratch holds the text box and the ink that may overhang it on any side.
        const int margin = font->overhang;
        const Rect area{-margin, -margin, width + margin, font->metrics.height() + margin};
        if (!scratch_.prepare(dc_, area.size())) return;
        SelectObject(dc_, font->handle);
        TextOutW(dc_, margin, margin, text.data(), static_cast<int>(text.size()));
        GdiFlush();
        collectCoverage(area);
        BlendMask(target, clip, mask_, origin, width, color, direction);
    }

  private:
    const GdiFont* find(FontHandle handle) const {
        if (handle == 0 || handle > fonts_.size()) return nullptr;
        return &fonts_[handle - 1];
    }

    HFONT createFont(const FontSpec& request) const {
        // Negative: the character height; positive: the cell; both scale with the dpi.
        const int height = MulDiv(request.height, request.dpi > 0 ? request.dpi : 96, 96);
        const std::wstring face = win32::Widen(request.face).substr(0, LF_FACESIZE - 1);
        return CreateFontW(height, 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL,
                           request.italic ? TRUE : FALSE, request.underline ? TRUE : FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    }

    int advance(const GdiFont& font, const std::wstring& text) {
        if (text.empty() || !dc_) return 0;
        SelectObject(dc_, font.handle);
        SIZE extent{};
        if (!GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &extent))
            return 0;
        return static_cast<int>(extent.cx);
    }

    // White text on black: any channel's level is the glyph's coverage. With ClearType
    // the channels differ; the brightest stands for the pixel.
    void collectCoverage(const Rect& area) {
        const int width = area.width();
        coverage_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(area.height()));
        std::uint8_t* out = coverage_.data();
        for (int y = 0; y < area.height(); ++y) {
            const Pixel* in = scratch_.row(y);
            for (int x = 0; x < width; ++x, ++out) {
                const Pixel p = in[x];
                *out = static_cast<std::uint8_t>(
                    std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}));
            }
        }
        mask_.reset(area);
        mask_.add(coverage_.data(), width, area.height(), area.topLeft());
    }

    HDC dc_;
    ScratchSurface scratch_;
    std::vector<GdiFont> fonts_;  // handle n is fonts_[n - 1]
    std::vector<std::uint8_t> coverage_;
    CoverageMask mask_;
};

}  // namespace

std::unique_ptr<TextEngine> CreateGdiTextEngine() {
    return std::make_unique<GdiTextEngine>();
}

}  // namespace huevista
