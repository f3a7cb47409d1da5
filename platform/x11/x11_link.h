#pragma once

#include <string_view>

namespace huevista::x11 {

// True for the links the program may hand to the desktop: http, https and mailto.
bool IsOpenableLink(std::string_view url);
// Hands an openable link to xdg-open; true when it reported success.
bool OpenLink(std::string_view url);

}  // namespace huevista::x11
