#include "platform/utf8.h"

#include <cstdint>

namespace huevista {
namespace {

struct LeadByte {
    int continuations;        // bytes that follow the lead byte
    std::uint8_t secondLow;   // the second byte's allowed range: it excludes overlong
    std::uint8_t secondHigh;  // forms, surrogates and values above U+10FFFF
};

// The well-formed sequences of the Unicode standard (table 3-7); continuation bytes
// after the second are always 80..BF.
bool Classify(std::uint8_t lead, LeadByte& out) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        out = {1, 0x80, 0xBF};
    } else if (lead == 0xE0) {
        out = {2, 0xA0, 0xBF};
    } else if (lead == 0xED) {
        out = {2, 0x80, 0x9F};
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        out = {2, 0x80, 0xBF};
    } else if (lead == 0xF0) {
        out = {3, 0x90, 0xBF};
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        out = {3, 0x80, 0xBF};
    } else if (lead == 0xF4) {
        out = {3, 0x80, 0x8F};
    } else {
        return false;
    }
    return true;
}

}  // namespace

char32_t NextCodePoint(std::string_view utf8, std::size_t& position) {
    const auto lead = static_cast<std::uint8_t>(utf8[position++]);
    if (lead < 0x80) return lead;
    LeadByte sequence{};
    if (!Classify(lead, sequence)) return kReplacementCharacter;

    // The lead byte keeps 5, 4 or 3 value bits for a sequence of 2, 3 or 4 bytes.
    char32_t value = lead & (0x3Fu >> sequence.continuations);
    for (int i = 0; i < sequence.continuations; ++i) {
        if (position >= utf8.size()) return kReplacementCharacter;
        const auto byte = static_cast<std::uint8_t>(utf8[position]);
        const std::uint8_t low = i == 0 ? sequence.secondLow : 0x80;
        const std::uint8_t high = i == 0 ? sequence.secondHigh : 0xBF;
        // The offending byte is not consumed: it may start the next sequence.
        if (byte < low || byte > high) return kReplacementCharacter;
        value = (value << 6) | (byte & 0x3Fu);
        ++position;
    }
    return value;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t position = 0; position < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, position);
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {  // a surrogate pair
            const char32_t offset = c - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return units;
}

}  // namespace huevista
