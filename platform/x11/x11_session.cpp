#include "platform/x11/x11_session.h"

#include <cstddef>
#include <cstdlib>

#include "platform/x11/x11_head_libraries.h"

namespace huevista::x11 {

bool SessionSaysWayland(const char* waylandDisplay, const char* sessionType) {
    return (waylandDisplay != nullptr && *waylandDisplay != '\0') ||
           (sessionType != nullptr && std::string_view(sessionType) == "wayland");
}

bool ServerIsXWayland(Display* display) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) == True) return true;
    // Before XWayland 23.1 the extension did not exist; its outputs were always named so.
    if (XQueryExtension(display, "RANDR", &opcode, &event, &error) != True) return false;
    const RandrLibrary* randr = LoadRandr();
    if (randr == nullptr) return false;
    XRRScreenResources* resources =
        randr->XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) return false;
    bool xwayland = false;
    for (int i = 0; i < resources->noutput && !xwayland; ++i) {
        XRROutputInfo* output = randr->XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (output == nullptr) continue;
        xwayland = std::string_view(output->name, static_cast<std::size_t>(output->nameLen))
                       .starts_with("XWAYLAND");
        randr->XRRFreeOutputInfo(output);
    }
    randr->XRRFreeScreenResources(resources);
    return xwayland;
}

bool InWaylandSession(Display* display) {
    // A Wayland session may also hand out a nested or remote plain X server: only XWayland
    // lacks the pixels.
    return SessionSaysWayland(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")) &&
           ServerIsXWayland(display);
}

}  // namespace huevista::x11
