#pragma once

#include "toolkit/button.h"

namespace huevista {

// A small picture as it is kept for a button: pixels of the key colour are transparent.
struct Glyph {
    Bitmap picture;
    Pixel transparent = 0xFF00FF;
};

// A button that shows a picture instead of a caption: the normal picture, or the
// disabled one while the button is disabled.
class GlyphButton : public Button {
  public:
    GlyphButton(Form& form, std::string name, const Rect& bounds);

    void setGlyphs(Glyph normal, Glyph disabled);
    const Glyph& glyph() const { return enabled() ? normal_ : disabled_; }

  protected:
    void paintContent(Canvas& canvas) override;
    void scaleChanged() override { scaleGlyphs(); }

  private:
    void scaleGlyphs();

    Glyph normal_;
    Glyph disabled_;
    Glyph scaledNormal_;  // the pictures at the form's scale
    Glyph scaledDisabled_;
};

}  // namespace huevista
