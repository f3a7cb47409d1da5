#pragma once

#include "platform/text/raster_font.h"

namespace huevista {

// Our own small bitmap face for printable ASCII, drawn on a 5 x 9 grid (7 rows above the
// baseline, 2 below), for a system where no installed font can draw text: blocky, but the
// interface stays readable. It is enlarged by whole pixels as the request grows, thickened
// for bold and underlined by the engine; it has no slant. Other characters show as a box.
class BuiltInFont final : public RasterFont {
  public:
    explicit BuiltInFont(const FontSpec& request);

  private:
    RasterGlyph rasterise(char32_t character) override;

    int scale_ = 1;  // pixels a side of one grid cell
};

}  // namespace huevista
