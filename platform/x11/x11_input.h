#pragma once

// Keyboard and mouse events of X turned into the platform's events.

#include "platform/platform.h"
#include "platform/x11/x11_xlib.h"

namespace huevista::x11 {

// The platform's modifier bits held in an X event's state.
unsigned ModifiersOf(unsigned int state);

// A press or release of buttons 1 to 3; false for the wheel and other buttons.
bool TranslateButton(const XButtonEvent& button, Event& event);
void TranslateMotion(const XMotionEvent& motion, Event& event);
// A key the program knows: the named keys and printable characters (lower case).
bool TranslateKey(XKeyEvent& key, Event& event);

}  // namespace huevista::x11
