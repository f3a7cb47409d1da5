#pragma once

// The screen: its size, its monitors and their union, its dpi, the pointer, and captures
// of it.

#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/monitors.h"
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

Size PrimaryScreenSize();
Rect VirtualScreenRect();
// Every monitor, with the dpi Windows scales it by (the system's before Windows 8.1);
// should Windows list none, the virtual screen as one primary monitor.
std::vector<Monitor> Monitors();
// Where the pointer is; where it was at the last message read while another desktop
// (the secure one, a locked session) has the input.
Point PointerPosition();
// Pixels per inch: the system's, which a new window on the primary monitor gets, and a
// window's own, that of its monitor (the system's on Windows before 10 version 1607).
int SystemDpi();
int WindowDpi(HWND window);
// The dpi a window made at `bounds` would get: that of the monitor it is mostly on.
int RectDpi(const Rect& bounds);
// GetSystemMetrics as a window at `dpi` sees it: icon sizes, for one.
int SystemMetricForDpi(int index, int dpi);
// Copies the screen's `area` into `target` with one BitBlt into its DIB section, made
// anew only when `target` is not a section of the area's size. Pixels off the screen are
// black. False when it failed.
bool CaptureScreen(const Rect& area, Bitmap& target);

}  // namespace huevista::win32
