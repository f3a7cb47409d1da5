#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace huevista {

// The backend of the system the program was built for (X11 on Linux, Win32 on Windows).
// Null, with the reason in `error`, when it cannot start (no display, say).
std::unique_ptr<Platform> CreateNativePlatform(std::string& error);

// Hands a pick to the program already running (`huevista --pick`, for desktops where the
// user binds the key to that command). False when none takes it.
bool HandPickToRunningProgram();

}  // namespace huevista
