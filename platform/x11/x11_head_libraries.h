#pragma once

// libXrandr and libXinerama, loaded when the monitors or the session are first asked
// about rather than at start: the first window needs neither. Null when a library or one
// of its functions is missing.

#include "platform/x11/x11_xlib.h"

namespace huevista::x11 {

#define HUEVISTA_RANDR_FUNCTIONS(X) \
    X(XRRQueryExtension)            \
    X(XRRQueryVersion)              \
    X(XRRGetMonitors)               \
    X(XRRFreeMonitors)              \
    X(XRRGetScreenResourcesCurrent) \
    X(XRRFreeScreenResources)       \
    X(XRRGetOutputInfo)             \
    X(XRRFreeOutputInfo)

#define HUEVISTA_XINERAMA_FUNCTIONS(X) \
    X(XineramaQueryExtension)          \
    X(XineramaIsActive)                \
    X(XineramaQueryScreens)

#define HUEVISTA_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;

struct RandrLibrary {
    HUEVISTA_RANDR_FUNCTIONS(HUEVISTA_DECLARE_FUNCTION)
};

struct XineramaLibrary {
    HUEVISTA_XINERAMA_FUNCTIONS(HUEVISTA_DECLARE_FUNCTION)
};

#undef HUEVISTA_DECLARE_FUNCTION

const RandrLibrary* LoadRandr();
const XineramaLibrary* LoadXinerama();

}  // namespace huevista::x11
