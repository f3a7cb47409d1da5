#pragma once

#include <memory>

#include "platform/text.h"

namespace huevista {

// Text through GDI: Windows' own font mapper and rasteriser. Used by every backend on
// Windows, the headless one included.
std::unique_ptr<TextEngine> CreateGdiTextEngine();

}  // namespace huevista
