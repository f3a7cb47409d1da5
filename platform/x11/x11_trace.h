#pragma once

// A trace of the X events the backend receives, on stderr, for the rare failure that only
// a busy machine shows: set HUEVISTA_TRACE_X11 to have it.

#include "platform/x11/x11_xlib.h"

namespace huevista::x11 {

bool TraceRequested();
void TraceEvent(const XEvent& event);

}  // namespace huevista::x11
