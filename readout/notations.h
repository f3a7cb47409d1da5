#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace huevista {

// A colour as the screen hands it over: 0x00BBGGRR, red in the low byte.
// The top byte is never part of a readout.
using SampleColor = std::uint32_t;

// The six RGB readout texts, in the order the fields are filled: decimal red, green
// and blue, then the Delphi ("$00BBGGRR"), C++ ("0xBBGGRR") and HTML ("#RRGGBB")
// constants in upper-case hexadecimal.
std::array<std::string, 6> FormatColorNotations(SampleColor color);

}  // namespace huevista
