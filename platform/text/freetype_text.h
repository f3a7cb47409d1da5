#pragma once

#include <memory>

#include "platform/text.h"

namespace huevista {

// Text through fontconfig (which face stands in for a requested one) and FreeType
// (rasterising it). Used by every backend on Linux.
std::unique_ptr<TextEngine> CreateFreeTypeTextEngine();

// The same engine, for a backend that tells it when the fonts it has are all it needs for
// now.
class FreeTypeTextEngine : public TextEngine {
  public:
    // Gives back fontconfig's configuration (the parsed files and the mapped caches,
    // most of the program's memory after its first frame); the next font not resolved yet
    // loads it again. Fonts already resolved are kept and draw as before.
    virtual void releaseFontLookup() = 0;
};
std::unique_ptr<FreeTypeTextEngine> CreateFreeTypeTextEngineWithRelease();

}  // namespace huevista
