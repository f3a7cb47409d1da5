#pragma once

#include <string_view>

namespace huevista {

// Hands an openable link to xdg-open, detached from us, and returns within about two
// seconds: true when xdg-open reported success by then, or was still running (as it does
// while a browser it started in the foreground is open).
bool OpenLink(std::string_view url);

}  // namespace huevista
