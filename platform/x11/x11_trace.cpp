/*
 * Writes one line to stderr for an X event: time, name, number, window and serial, then a few more
 * fields for some types. TraceEvent does not ask TraceRequested itself, so whether to trace is its
 * caller's decision.
 */
#include "platform/x11/x11_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace huevista::x11 {
namespace {

// The core event names, by their numbers in X.h (2 to 35).
constexpr const char* kNames[] = {
    "KeyPress",         "KeyRelease",       "ButtonPress",    "ButtonRelease",    "MotionNotify",
    "EnterNotify",      "LeaveNotify",      "FocusIn",        "FocusOut",         "KeymapNotify",
    "Expose",           "GraphicsExpose",   "NoExpose",       "VisibilityNotify", "CreateNotify",
    "DestroyNotify",    "UnmapNotify",      "MapNotify",      "MapRequest",       "ReparentNotify",
    "ConfigureNotify",  "ConfigureRequest", "GravityNotify",  "ResizeRequest",    "CirculateNotify",
    "CirculateRequest", "PropertyNotify",   "SelectionClear", "SelectionRequest", "SelectionNotify",
    "ColormapNotify",   "ClientMessage",    "MappingNotify",  "GenericEvent"};

long MillisecondsSinceStart() {
    using Clock = std::chrono::steady_clock;
    // Set on the first call, so times count from the first event traced, which reads about 0 ms,
    // and not from the program's start.
    static const Clock::time_point start = Clock::now();
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

bool TraceRequested() {
    // Looked up once: changing the environment after the first call has no effect. A variable set
    // to an empty value counts as set.
    static const bool requested = std::getenv("HUEVISTA_TRACE_X11") != nullptr;
    return requested;
}

void TraceEvent(const XEvent& event) {
    // KeyPress is 2, so type 2 gives index 0 and GenericEvent, 35, gives 33, the last name.
    // Extension events are numbered from 64 up and fall outside the table.
    const int index = event.type - KeyPress;
    const char* name = index >= 0 && index < static_cast<int>(std::size(kNames))
                           ? kNames[index]
                           : "extension event";
    std::fprintf(stderr, "x11 %6ld ms: %s %d on 0x%lx serial %lu%s", MillisecondsSinceStart(), name,
                 event.type, event.xany.window, event.xany.serial,
                 event.xany.send_event ? " (sent)" : "");
    switch (event.type) {
        case KeyPress:
        case KeyRelease:
            std::fprintf(stderr, " keycode %u state 0x%x", event.xkey.keycode, event.xkey.state);
            break;
        case FocusIn:
        case FocusOut:
            std::fprintf(stderr, " mode %d detail %d", event.xfocus.mode, event.xfocus.detail);
            break;
        case ConfigureNotify:
            std::fprintf(stderr, " at %d,%d %dx%d", event.xconfigure.x, event.xconfigure.y,
                         event.xconfigure.width, event.xconfigure.height);
            break;
        // For this and the next two types, xany.window above is the window the event was reported
        // to, which can be the parent or the root; the window it happened to is a separate field.
        case UnmapNotify:
            std::fprintf(stderr, " of 0x%lx", event.xunmap.window);
            break;
        case MapNotify:
            std::fprintf(stderr, " of 0x%lx", event.xmap.window);
            break;
        case DestroyNotify:
            std::fprintf(stderr, " of 0x%lx", event.xdestroywindow.window);
            break;
        case PropertyNotify:
            std::fprintf(stderr, " atom %lu state %d", event.xproperty.atom, event.xproperty.state);
            break;
        default:
            break;
    }
    // The pieces above leave the line open, so types without extra fields end here too.
    std::fputc('\n', stderr);
}

}  // namespace huevista::x11
