#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "platform/text.h"
#include "platform/text/font_file.h"
#include "platform/text/fontconfig_match.h"
#include "platform/text/raster_font.h"

namespace huevista {

// One face at one size, measured the way GDI measures it.
class FreeTypeFont final : public RasterFont {
  public:
    // Opens the face and sizes it for `request` at its dpi; null when FreeType cannot read it.
    static std::unique_ptr<FreeTypeFont> Open(FT_Library library, const FaceLocation& location,
                                              const FontSpec& request);
    ~FreeTypeFont() override;

    // Whether the face can draw the program's text: a glyph for every printable ASCII
    // character, and a cell of ordinary proportions. A math or symbol face that fontconfig
    // offers for want of anything better fails, as its text would be lost in its boxes.
    bool drawsPlainText() const;
    void trim() override { file_->dropBlocks(); }

  private:
    FreeTypeFont(FT_Face face, std::unique_ptr<FontFile> file, const FaceLocation& location,
                 const FontSpec& request);
    bool applySize();
    RasterGlyph rasterise(char32_t character) override;

    std::unique_ptr<FontFile> file_;  // the file the face reads, for as long as it lives
    FT_Face face_;
    bool synthesiseBold_;
    bool synthesiseOblique_;
    double cellPerEm_ = 0;  // the cell's height in ems, as the face's metrics give it
};

// The best installed face for a request that can draw plain text, as fontconfig ranks them,
// and where it is; the font is null when no installed face can. A face at `open` is one
// open already, so known to draw: it is taken as it comes, not opened again, and then the
// location is `*open` and the font null.
struct InstalledFont {
    std::unique_ptr<FreeTypeFont> font;
    FaceLocation location;
};
InstalledFont OpenInstalledFont(FT_Library library, FontconfigMatcher& matcher,
                                const FontSpec& request, const FaceLocation* open = nullptr);

// The face at `location` for the request, when FreeType can read it and it can draw plain
// text; else null.
std::unique_ptr<FreeTypeFont> OpenDrawableFont(FT_Library library, const FaceLocation& location,
                                               const FontSpec& request);

}  // namespace huevista
