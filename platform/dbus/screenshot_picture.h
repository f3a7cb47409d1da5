#pragma once

// What the screenshot portal hands back, made into the picture a capture fills: the
// PNG file behind a file:// URI, and the mapping of the desktop's physical pixels onto
// the X screen's coordinates, which are logical ones when the desktop scales.

#include <string>
#include <string_view>

#include "platform/bitmap.h"

namespace huevista::dbus {

// The local path a file URI names (percent escapes decoded), or empty when the URI is
// not a plain local file URI.
std::string FileUriPath(std::string_view uri);

// Reads a PNG file into an opaque picture; false when it is not a readable PNG.
bool ReadPngFile(const std::string& path, Bitmap& picture);

// Fills `target` with `area` of a screen `screen` (both in logical coordinates) whose
// whole picture is `physical`: each logical pixel takes the physical pixel at its top-left
// corner, which is the one under the pointer when the pointer is there. Parts of the area
// outside the screen are black.
void MapOntoScreen(const Bitmap& physical, const Rect& screen, const Rect& area, Bitmap& target);

}  // namespace huevista::dbus
