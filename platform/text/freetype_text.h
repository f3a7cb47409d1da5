#pragma once

#include <memory>

#include "platform/text.h"

namespace huevista {

// Text through fontconfig (which face stands in for a requested one) and FreeType
// (rasterising it). Used by every backend on Linux.
std::unique_ptr<TextEngine> CreateFreeTypeTextEngine();

}  // namespace huevista
