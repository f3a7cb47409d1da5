#pragma once

#include <string_view>

namespace huevista::win32 {

// Hands an http, https or mailto link to the shell; anything else is refused without
// asking it. True when the shell accepted the link.
bool OpenLink(std::string_view url);

}  // namespace huevista::win32
