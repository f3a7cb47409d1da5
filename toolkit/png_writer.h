#pragma once

#include <string>

#include "platform/bitmap.h"

namespace huevista {

// Saves `bitmap` as an 8-bit RGB PNG at `path` (UTF-8). Returns false when the bitmap is
// empty or the file cannot be written completely.
bool WritePng(const Bitmap& bitmap, const std::string& path);

}  // namespace huevista
