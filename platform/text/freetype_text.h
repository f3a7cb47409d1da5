#pragma once

#include <memory>
#include <span>

#include "platform/text.h"
#include "platform/text/expected_faces.h"

namespace huevista {

// Text through fontconfig (which face stands in for a requested one) and FreeType
// (rasterising it). Used by every backend on Linux.
std::unique_ptr<TextEngine> CreateFreeTypeTextEngine();

// The same engine for a backend that puts the program's first frame up: until it has
// the fonts confirmed, a font with an expected face is drawn with that face, without
// waiting for the font configuration to be read.
class FreeTypeTextEngine : public TextEngine {
  public:
    // Reads the font configuration and checks every font drawn with its expected face
    // against it: where the configuration gives another face, the font takes that one.
    // Fonts asked for afterwards come from the configuration alone. Returns whether a font
    // changed, so that the text drawn with it must be drawn again.
    virtual bool confirmFonts() = 0;
    // Gives back fontconfig's configuration (the parsed files and the mapped caches,
    // most of the program's memory after its first frame), and the parts of the font files
    // kept for reading them; the next font not resolved yet loads the configuration again.
    // Fonts already resolved are kept and draw as before.
    virtual void releaseFontLookup() = 0;
};
std::unique_ptr<FreeTypeTextEngine> CreateFreeTypeTextEngineForFirstFrame(
    std::span<const ExpectedFace> expected = BuiltExpectedFaces());

}  // namespace huevista
