// The native backend of the Linux build: X11, or, while it is being completed, the Wayland
// backend for compositors with layer-shell and screen copy when HUEVISTA_PLATFORM=wayland
// asks for it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/native.h"
#include "platform/unix/pick_requests.h"
#include "platform/x11/x11_platform.h"
#ifdef HUEVISTA_WITH_WAYLAND
#include "platform/wayland/wayland_platform.h"
#endif

namespace huevista {

std::unique_ptr<Platform> CreateNativePlatform(std::string& error) {
#ifdef HUEVISTA_WITH_WAYLAND
    const char* wanted = std::getenv("HUEVISTA_PLATFORM");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (wanted != nullptr && std::string_view(wanted) == "wayland" && display != nullptr &&
        *display != '\0') {
        std::string why;
        if (auto platform = CreateWaylandPlatform(why)) return platform;
        std::fprintf(stderr, "huevista: %s; using X11\n", why.c_str());
    }
#endif
    return CreateX11Platform(error);
}

bool HandPickToRunningProgram() {
    return SendPickRequest();
}

}  // namespace huevista
