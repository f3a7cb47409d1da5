#pragma once

// Keys and modifiers as window messages carry them, in the platform's terms.

#include "platform/platform.h"
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

// Shift, Ctrl and Alt as they were when the message being handled was sent.
unsigned KeyboardModifiers();
// The same for a mouse message, whose wParam holds Shift and Ctrl.
unsigned MouseModifiers(WPARAM wParam);
// Fills in `key` and `character` for a WM_KEYDOWN or WM_SYSKEYDOWN virtual-key code;
// false for keys the program never hears of (a modifier alone, function keys).
bool TranslateKey(WPARAM virtualKey, Event& event);

}  // namespace huevista::win32
