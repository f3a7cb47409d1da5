/*
 * Keeps each picture twice, as given and at the form's scale. New glyphs and a scale change both
 * rebuild the scaled pair, the only one painting reads.
 */
#include "toolkit/glyph_button.h"

#include "toolkit/canvas.h"

namespace huevista {

GlyphButton::GlyphButton(Form& form, std::string name, const Rect& bounds)
    : Button(form, std::move(name), bounds, {}) {}

void GlyphButton::setGlyphs(Glyph normal, Glyph disabled) {
    normal_ = std::move(normal);
    disabled_ = std::move(disabled);
    scaleGlyphs();
    invalidate();
}

void GlyphButton::scaleGlyphs() {
    // Scaling starts from the originals, so rounding does not build up over scale changes. The key
    // colour still matches because ScalePixelArt copies pixels without blending.
    scaledNormal_ = {ScalePixelArt(normal_.picture, scale()), normal_.transparent};
    scaledDisabled_ = {ScalePixelArt(disabled_.picture, scale()), disabled_.transparent};
}

void GlyphButton::paintContent(Canvas& canvas) {
    const Glyph& shown = enabled() ? scaledNormal_ : scaledDisabled_;
    const Bitmap& picture = shown.picture;
    const int shift = pressShift();
    // Centred: a 16-pixel picture in a 25-pixel button starts at 9 / 2 = 4, plus the shift.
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
