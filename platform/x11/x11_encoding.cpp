// UTF-8 to Latin-1, for the STRING selection target and WM_NAME (ICCCM: STRING is
// ISO Latin-1 plus newline and tab).

#include "platform/x11/x11_encoding.h"

#include <cstdint>

namespace huevista::x11 {
namespace {

// Decodes one character at `at`, advancing past it; U+FFFD for malformed input.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size()) return 0xFFFD;
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        value = (value << 6) | (next & 0x3F);
        ++at;
    }
    return value;
}

}  // namespace

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCharacter(utf8, at);
        latin1.push_back(c <= 0xFF ? static_cast<char>(static_cast<std::uint8_t>(c)) : '?');
    }
    return latin1;
}

bool FitsLatin1(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();)
        if (NextCharacter(utf8, at) > 0xFF) return false;
    return true;
}

}  // namespace huevista::x11
