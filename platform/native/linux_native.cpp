// The native backend of the Linux build, chosen at start: the Wayland backend where the
// compositor has layer-shell and screen copy (the wlroots compositors), else X11, on
// XWayland with the desktop's portals in GNOME and KDE sessions. HUEVISTA_PLATFORM=x11 or
// =wayland forces one. The Wayland libraries are opened only when that backend is tried,
// and closed again when it is not used, so an X11 start loads none of them.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/native/native.h"
#include "platform/unix/pick_requests.h"
#include "platform/x11/x11_platform.h"
#ifdef HUEVISTA_WITH_WAYLAND
#include "platform/wayland/wayland_library.h"
#include "platform/wayland/wayland_platform.h"
#endif

namespace huevista {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::unique_ptr<Platform> CreateNativePlatform(std::string& error) {
    const std::string_view wanted = Environment("HUEVISTA_PLATFORM");
    const bool forced = wanted == "wayland";
    if (!wanted.empty() && wanted != "x11" && !forced)
        std::fprintf(stderr, "huevista: HUEVISTA_PLATFORM=%.*s is neither x11 nor wayland\n",
                     static_cast<int>(wanted.size()), wanted.data());
#ifdef HUEVISTA_WITH_WAYLAND
    if (wanted != "x11") {
        if (!Environment("WAYLAND_DISPLAY").empty()) {
            std::string why;
            if (auto platform = CreateWaylandPlatform(why)) return platform;
            wayland::UnloadLibraries();
            // GNOME's compositor has no layer-shell: there the X11 backend is the one meant
            // to run, so the fallback is worth a line only when Wayland was asked for.
            if (forced) std::fprintf(stderr, "huevista: %s; using X11\n", why.c_str());
        } else if (forced) {
            std::fprintf(stderr, "huevista: WAYLAND_DISPLAY is not set; using X11\n");
        }
    }
#else
    if (forced) std::fprintf(stderr, "huevista: this build has no Wayland backend; using X11\n");
#endif
    return CreateX11Platform(error);
}

bool HandPickToRunningProgram() {
    return SendPickRequest();
}

}  // namespace huevista
