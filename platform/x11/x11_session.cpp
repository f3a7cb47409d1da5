#include "platform/x11/x11_session.h"

#include <cstdlib>

namespace huevista::x11 {

bool SessionSaysWayland(const char* waylandDisplay, const char* sessionType) {
    return (waylandDisplay != nullptr && *waylandDisplay != '\0') ||
           (sessionType != nullptr && std::string_view(sessionType) == "wayland");
}

bool ServerIsXWayland(Display* display) {
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) == True;
}

bool InWaylandSession(Display* display) {
    // A Wayland session may also hand out a nested or remote plain X server: only XWayland
    // lacks the pixels.
    return SessionSaysWayland(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")) &&
           ServerIsXWayland(display);
}

}  // namespace huevista::x11
