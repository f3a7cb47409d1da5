#pragma once

// Keysyms: the X protocol's numbers for the symbols on keys, which xkbcommon uses too.
// Both Linux backends read a key as a keysym and name it here, so a key means the same to
// the program on X11 as on Wayland.

#include <cstdint>

#include "platform/platform.h"

namespace huevista {

// The key the program acts on that KEYSYM stands for (the keypad's as well as the main
// block's), or Key::NoKey: printable keys are the backends' to turn into characters.
Key NamedKey(std::uint32_t keysym);

}  // namespace huevista
