#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

namespace huevista {

// A font as a window layout names it. A negative height is the character height in
// pixels at 96 dpi (GDI's convention, so -11 is 11 pixels); a positive one is the
// height of the whole cell, internal leading included. Both grow with `dpi`, the
// pixels per inch of the window the text is drawn in.
struct FontSpec {
    std::string face = "MS Sans Serif";
    int height = -11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int dpi = 96;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

using FontHandle = std::uint32_t;  // 0 is never a valid font

struct FontMetrics {
    int ascent = 0;   // baseline to the top of the cell
    int descent = 0;  // baseline to the bottom of the cell
    int height() const { return ascent + descent; }
};

enum class TextDirection {
    Horizontal,
    Upward,  // turned 90 degrees counter-clockwise: reads from bottom to top
};

// Fonts and text. One engine serves every window of a backend, whatever each window's
// dpi; the engines differ by system (FreeType with fontconfig, or GDI), not by backend.
class TextEngine {
  public:
    virtual ~TextEngine() = default;

    // Finds the installed face that best stands in for `request` and can draw plain
    // text; never fails: with no such face a built-in one draws. The same request gives
    // the same handle.
    virtual FontHandle resolveFont(const FontSpec& request) = 0;
    virtual FontMetrics metrics(FontHandle font) = 0;
    // The advance width and cell height of one line of UTF-8 text, unrotated.
    virtual Size measure(FontHandle font, std::string_view utf8) = 0;
    // Draws one line of UTF-8 text, blending anti-aliased glyphs over what is there.
    // Horizontal text puts the top-left of its cell at `origin`. Upward text is the
    // horizontal rendering turned counter-clockwise: its box, cell height wide and
    // advance width tall, has its top-left at `origin`. Nothing is drawn outside `clip`.
    virtual void draw(Bitmap& target, const Rect& clip, FontHandle font, std::string_view utf8,
                      Point origin, Pixel color, TextDirection direction) = 0;
};

}  // namespace huevista
