#pragma once

// libXrandr and libXinerama, loaded when the monitors or the session are first asked
// about, and libXext, when the first screen capture or large bitmap needs shared memory
// (MIT-SHM) or the first tool tip its input shape (SHAPE), rather than at start: the first
// window needs none of them. Null when a library or one of its functions is missing.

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

#define HUEVISTA_SHM_FUNCTIONS(X) \
    X(XShmQueryExtension)         \
    X(XShmQueryVersion)           \
    X(XShmCreateImage)            \
    X(XShmAttach)                 \
    X(XShmDetach)                 \
    X(XShmPutImage)               \
    X(XShmGetImage)

#define HUEVISTA_SHAPE_FUNCTIONS(X) \
    X(XShapeQueryExtension)         \
    X(XShapeQueryVersion)           \
    X(XShapeCombineRectangles)

#define HUEVISTA_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;

struct RandrLibrary {
    HUEVISTA_RANDR_FUNCTIONS(HUEVISTA_DECLARE_FUNCTION)
};

struct XineramaLibrary {
    HUEVISTA_XINERAMA_FUNCTIONS(HUEVISTA_DECLARE_FUNCTION)
};

struct ShmLibrary {
    HUEVISTA_SHM_FUNCTIONS(HUEVISTA_DECLARE_FUNCTION)
};

struct ShapeLibrary {
    HUEVISTA_SHAPE_FUNCTIONS(HUEVISTA_DECLARE_FUNCTION)
};

#undef HUEVISTA_DECLARE_FUNCTION

const RandrLibrary* LoadRandr();
const XineramaLibrary* LoadXinerama();
const ShmLibrary* LoadShm();
const ShapeLibrary* LoadShape();

}  // namespace huevista::x11
