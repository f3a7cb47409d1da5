/*
 * Formats one packed colour as six texts, splitting it into channels once and reusing the same hex
 * pairs in both byte orders.
 */
#include "readout/notations.h"

namespace huevista {
namespace {

// Takes at most 255, as the high nibble indexes a 16-digit table.
std::string TwoHexDigits(unsigned byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

std::array<std::string, 6> FormatColorNotations(SampleColor color) {
    // For 0x00FF8000, red is 0, green 128 and blue 255, giving "$00FF8000" and "#0080FF".
    const unsigned red = color & 0xFF;
    const unsigned green = (color & 0xFF00) >> 8;
    const unsigned blue = (color & 0xFF0000) >> 16;
    const std::string hexRed = TwoHexDigits(red);
    const std::string hexGreen = TwoHexDigits(green);
    const std::string hexBlue = TwoHexDigits(blue);
    return {std::to_string(red),
            std::to_string(green),
            std::to_string(blue),
            "$00" + hexBlue + hexGreen + hexRed,
            "0x" + hexBlue + hexGreen + hexRed,
            "#" + hexRed + hexGreen + hexBlue};
}

}  // namespace huevista
