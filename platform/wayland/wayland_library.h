#pragma once

// libwayland-client, libwayland-cursor and libxkbcommon, opened with dlopen when the
// backend is first tried rather than linked: a program started on X11 loads none of them,
// and a machine without them still runs on X11.

#include <string>

namespace huevista::wayland {

// Opens the client library alone, enough to ask the compositor what it offers; true at
// once when it is open already. False, saying why in `error` (the library or a function
// of it is missing).
bool LoadClientLibrary(std::string& error);

// Opens the other two as well, once the backend is to run, and finds every function the
// backend calls (wayland_symbols.h). False, saying why in `error`.
bool LoadLibraries(std::string& error);

// Closes those open, after a failure of the above too, once nothing of the backend is
// left, so that a program that falls back to X11 keeps none of them in memory.
void UnloadLibraries();

}  // namespace huevista::wayland
