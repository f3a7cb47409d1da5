#pragma once

// What makes one of our override-redirect windows a tool tip for the desktop.

#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

// Marks `window` _NET_WM_WINDOW_TYPE_TOOLTIP, for compositors (their shadows and fades
// of tips), gives it the program's WM_CLASS, and an empty input shape (SHAPE 1.1), so
// that the pointer passes through it to the window below, as through a tip on Windows.
void MakeToolTipWindow(const Connection& connection, Window window);

}  // namespace huevista::x11
