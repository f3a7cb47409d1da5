#pragma once

// Whether the X server is XWayland inside a Wayland session: then the root window holds
// none of the native Wayland windows' pixels, key grabs reach us only while one of our
// windows has the focus and panels have no XEmbed tray, so the backend takes those from
// the desktop's services instead.

#include <string_view>

#include "platform/x11/x11_xlib.h"

namespace huevista::x11 {

// The session's own word: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland.
bool SessionSaysWayland(const char* waylandDisplay, const char* sessionType);
// XWayland announces itself with an extension of its name, or, before it had one, by the
// names of its RandR outputs.
bool ServerIsXWayland(Display* display);
// Both together, from the environment and the display.
bool InWaylandSession(Display* display);

}  // namespace huevista::x11
