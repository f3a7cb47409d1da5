#pragma once

#include <string>
#include <string_view>

namespace huevista::x11 {

// Latin-1 for the STRING type of ICCCM: characters outside it become '?', and so do
// malformed UTF-8 bytes.
std::string Utf8ToLatin1(std::string_view utf8);
// True when every character of the text has a Latin-1 form.
bool FitsLatin1(std::string_view utf8);

}  // namespace huevista::x11
