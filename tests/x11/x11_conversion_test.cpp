// Conversions of the X11 backend that need no server: pixels through a visual's colour
// masks, and UTF-8 to the Latin-1 of ICCCM's STRING.

#include <gtest/gtest.h>

#include <string>

#include "platform/x11/x11_encoding.h"
#include "platform/x11/x11_image.h"

namespace huevista::x11 {
namespace {

PixelFormat Masks(unsigned long red, unsigned long green, unsigned long blue) {
    PixelFormat format;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    return format;
}

struct PixelCase {
    Pixel pixel;
    unsigned long rgb565;
};

TEST(X11PixelFormat, SixteenBitPixelsScaleEachChannel) {
    const PixelFormat format = Masks(0xF800, 0x07E0, 0x001F);
    const PixelCase cases[] = {
        {0x000000, 0x0000}, {0xFFFFFF, 0xFFFF}, {0xFF0000, 0xF800},
        {0x00FF00, 0x07E0}, {0x0000FF, 0x001F}, {0x808080, 0x8410},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(format.fromPixel(c.pixel), c.rgb565) << std::hex << c.pixel;
        // Back to eight bits: full channels stay full, none stay none.
        const Pixel back = format.toPixel(c.rgb565);
        for (int shift : {0, 8, 16}) {
            const int original = static_cast<int>((c.pixel >> shift) & 0xFF);
            const int restored = static_cast<int>((back >> shift) & 0xFF);
            EXPECT_NEAR(restored, original, 4) << std::hex << c.pixel;
        }
    }
}

TEST(X11PixelFormat, SwappedChannelsLandInTheirMasks) {
    const PixelFormat bgr = Masks(0x0000FF, 0x00FF00, 0xFF0000);
    EXPECT_EQ(bgr.fromPixel(0x123456), 0x563412u);
    EXPECT_EQ(bgr.toPixel(0x563412), 0x123456u);
}

struct Latin1Case {
    const char* utf8;
    std::string latin1;
    bool fits;
};

TEST(X11Encoding, Utf8ToLatin1ReplacesWhatDoesNotFit) {
    const Latin1Case cases[] = {
        {"#1A2B3C", "#1A2B3C", true},
        {"Gr\xC3\xBCn 90\xC2\xB0", "Gr\xFCn 90\xB0", true},
        {"\xC3\xBF", "\xFF", true},
        {"\xC4\x80", "?", false},            // U+0100, just past Latin-1
        {"\xE2\x9C\x93 ok", "? ok", false},  // three bytes
        {"\xF0\x9F\x8E\xA8", "?", false},    // four bytes
        {"a\xC3", "a?", false},              // cut short
        {"\xFF"
         "b",
         "?b", false},  // not UTF-8 at all
    };
    for (const Latin1Case& c : cases) {
        EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
        EXPECT_EQ(FitsLatin1(c.utf8), c.fits) << c.utf8;
    }
}

}  // namespace
}  // namespace huevista::x11
