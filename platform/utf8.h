#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace huevista {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point that starts at `position` and moves `position` past it.
// Ill-formed input never stops a line from drawing: each maximal ill-formed subpart
// (overlong forms, surrogates, values above U+10FFFF, stray or missing continuation
// bytes) becomes one U+FFFD, as the Unicode standard recommends.
char32_t NextCodePoint(std::string_view utf8, std::size_t& position);

// The text as UTF-16, as the Windows API takes it; ill-formed input decodes as above.
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace huevista
