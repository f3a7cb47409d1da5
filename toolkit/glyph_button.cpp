#include "toolkit/glyph_button.h"

#include "toolkit/canvas.h"

namespace huevista {

GlyphButton::GlyphButton(Form& form, std::string name, const Rect& bounds)
    : Button(form, std::move(name), bounds, {}) {}

void GlyphButton::setGlyphs(Glyph normal, Glyph disabled) {
    normal_ = std::move(normal);
    disabled_ = std::move(disabled);
    invalidate();
}

void GlyphButton::paintContent(Canvas& canvas) {
    const Glyph& shown = glyph();
    const Bitmap& picture = shown.picture;
    const int shift = pressed() ? 1 : 0;
    const int left = (width() - picture.width()) / 2 + shift;
    const int top = (height() - picture.height()) / 2 + shift;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Pixel p = picture.pixel(x, y);
            if (p != shown.transparent) canvas.setPixel({left + x, top + y}, ToColor(p));
        }
    }
}

}  // namespace huevista
