#pragma once

// The screen: its size, the monitors' union, its dpi, and captures of it.

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace huevista::win32 {

Size PrimaryScreenSize();
Rect VirtualScreenRect();
int ScreenDpi();
// Copies the screen's `area` into `target` with one BitBlt into its DIB section, made
// anew only when `target` is not a section of the area's size. False when it failed.
bool CaptureScreen(const Rect& area, Bitmap& target);

}  // namespace huevista::win32
