#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace huevista {

// The backend for an X11 display (DISPLAY). Null, with "cannot open display ..." in
// `error`, when there is no display to connect to.
std::unique_ptr<Platform> CreateX11Platform(std::string& error);

}  // namespace huevista
