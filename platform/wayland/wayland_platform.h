#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace huevista {

// The backend for a Wayland compositor with the layer-shell and screen-copy protocols
// (WAYLAND_DISPLAY). Null, with the reason in `error`, when there is no compositor or it
// lacks either protocol.
std::unique_ptr<Platform> CreateWaylandPlatform(std::string& error);

}  // namespace huevista
