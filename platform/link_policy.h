#pragma once

#include <string_view>

namespace huevista {

// True for the links the program may hand to the desktop: http, https and mailto, with
// something after the scheme and no embedded NUL (which would cut the link short of what
// was checked once it reaches a C string).
bool IsOpenableLink(std::string_view url);

}  // namespace huevista
