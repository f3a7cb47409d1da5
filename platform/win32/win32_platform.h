#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace huevista {

// The backend for the Windows desktop. Null, with the reason in `error`, when Windows
// will not let the program make its windows.
std::unique_ptr<Platform> CreateWin32Platform(std::string& error);

}  // namespace huevista
