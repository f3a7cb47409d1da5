#pragma once

#include <memory>

#include "platform/text.h"

namespace huevista {

// The text engine of the system the program was built for: FreeType with fontconfig on
// Linux, GDI on Windows. The headless backend uses it too, so tests see real text.
std::unique_ptr<TextEngine> CreateHostTextEngine();

}  // namespace huevista
