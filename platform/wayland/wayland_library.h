#pragma once

// libwayland-client, libwayland-cursor and libxkbcommon, opened with dlopen when the
// backend is first tried rather than linked: a program started on X11 loads none of them,
// and a machine without them still runs on X11.

#include <string>

namespace huevista::wayland {

// Opens the three libraries and finds every function the backend calls
// (wayland_symbols.h); true at once when they are open already. False, with the library
// or function that is missing in `error`, leaving none open.
bool LoadLibraries(std::string& error);

// Closes them again once nothing of the backend is left, so that a program that falls
// back to X11 keeps none of them in memory.
void UnloadLibraries();

}  // namespace huevista::wayland
