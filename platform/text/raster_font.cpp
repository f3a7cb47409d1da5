// The glyph cache every rasterised font shares.
#include "platform/text/raster_font.h"

namespace huevista {

// Characters 0..127 are served straight from the array once the map holds them; a character above
// 127 is looked up in the map on each call.
const RasterGlyph& RasterFont::glyph(char32_t character) {
    const bool ascii = character < ascii_.size();
    if (ascii && ascii_[character]) return *ascii_[character];
    auto found = glyphs_.find(character);
    if (found == glyphs_.end()) found = glyphs_.emplace(character, rasterise(character)).first;
    if (ascii) ascii_[character] = &found->second;
    return found->second;
}

}  // namespace huevista
