#pragma once

// A pixel as an X server hands it out, read as another program reads the screen.

namespace huevista::testing {

// One channel of a pixel, scaled to 8 bits, given the visual's mask of that channel.
inline unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255UL / maximum);
}

}  // namespace huevista::testing
