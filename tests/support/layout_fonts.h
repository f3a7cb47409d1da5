/*
 * Builds font requests through a helper whose defaults mean plain style at 96 dpi, and hands them
 * out as one shared list.
 */
#pragma once

// The font requests of the program's windows, for the text engines' tests.

#include <vector>

#include "platform/text.h"

namespace huevista::testing {

inline FontSpec Face(const char* face, int height, bool bold = false, bool italic = false,
                     bool underline = false, int dpi = 96) {
    return {face, height, bold, italic, underline, dpi};
}

inline const std::vector<FontSpec>& LayoutFonts() {
    // Built on the first call and kept until the program ends, so the reference returned below
    // stays valid.
    static const std::vector<FontSpec> fonts = {
        Face("MS Sans Serif", -11),
        Face("MS Sans Serif", -11, true),
        Face("Verdana", -11),
        Face("Verdana", -13),
        Face("Verdana", -16),
        Face("Verdana", -24),
        Face("Verdana", -13, true),
        Face("Verdana", -13, true, true),
        Face("Verdana", -11, true, false, true),
    };
    return fonts;
}

}  // namespace huevista::testing
