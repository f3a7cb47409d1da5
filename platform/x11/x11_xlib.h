#pragma once

// The one place the X11 headers come in. X.h defines macros named None, Expose, FocusIn,
// FocusOut and CursorShape that collide with names of the platform interface, so the
// interface is included first and the colliding names get aliases before the macros exist.

#include "platform/event_queue.h"
#include "platform/platform.h"

namespace huevista::x11 {

inline constexpr EventType kExposeEvent = EventType::Expose;
inline constexpr EventType kFocusInEvent = EventType::FocusIn;
inline constexpr EventType kFocusOutEvent = EventType::FocusOut;
inline constexpr Key kNoKey = Key::None;
inline constexpr MouseButton kNoButton = MouseButton::None;
using PointerShape = CursorShape;
inline constexpr PointerShape kArrowPointer = CursorShape::Arrow;
inline constexpr PointerShape kHandPointer = CursorShape::Hand;

}  // namespace huevista::x11

#include <X11/X.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
