// UTF-8 to Latin-1, for the STRING selection target and WM_NAME (ICCCM: STRING is
// ISO Latin-1 plus newline and tab).

#include "platform/x11/x11_encoding.h"

#include <cstdint>

#include "platform/utf8.h"

namespace huevista::x11 {

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        latin1.push_back(c <= 0xFF ? static_cast<char>(static_cast<std::uint8_t>(c)) : '?');
    }
    return latin1;
}

bool FitsLatin1(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();)
        if (NextCodePoint(utf8, at) > 0xFF) return false;
    return true;
}

}  // namespace huevista::x11
