// Conversions of the X11 backend that need no server: pixels through a visual's colour
// masks, UTF-8 to the Latin-1 of ICCCM's STRING, and the server's list of monitors to the
// program's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// X's headers first, on purpose: the platform interface must compile after their macros.
#include "platform/x11/x11_xlib.h"

#include "platform/platform.h"
#include "platform/x11/x11_encoding.h"
#include "platform/x11/x11_image.h"
#include "platform/x11/x11_monitors.h"
#include "x11_test_support.h"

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

// A 30-bit visual: the server keeps each 8-bit value in 10 bits, by shifting it up alone,
// with its top bits repeated below, or scaled and rounded. Every one of them reads back
// as the value itself, and what we write reads back so too.
TEST(X11PixelFormat, TenBitChannelsReadBackExactly) {
    const PixelFormat format = Masks(0x3FF00000, 0x000FFC00, 0x000003FF);
    const struct {
        const char* how;
        unsigned long (*store)(unsigned long);
    } stores[] = {
        {"shifted", [](unsigned long v) { return v << 2; }},
        {"repeated", [](unsigned long v) { return (v << 2) | (v >> 6); }},
        {"scaled", [](unsigned long v) { return (v * 1023 + 127) / 255; }},
    };
    for (const auto& store : stores) {
        for (unsigned long v = 0; v < 256; ++v) {
            const unsigned long server =
                store.store(v) << 20 | store.store(v) << 10 | store.store(255 - v);
            const Pixel expected = static_cast<Pixel>(v << 16 | v << 8 | (255 - v));
            ASSERT_EQ(format.toPixel(server), expected) << store.how << " " << v;
        }
    }
    for (unsigned long v = 0; v < 256; ++v) {
        const Pixel pixel = static_cast<Pixel>(v << 16 | (255 - v) << 8 | v);
        ASSERT_EQ(format.toPixel(format.fromPixel(pixel)), pixel) << v;
    }
    EXPECT_EQ(format.fromPixel(0xFFFFFF), 0x3FFFFFFFu) << "white is every bit set";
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
         "?b", false},                   // not UTF-8 at all
        {"\xC0\xAF", "??", false},       // an overlong '/' is no '/'
        {"\xED\xA0\x80", "???", false},  // a surrogate
    };
    for (const Latin1Case& c : cases) {
        EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
        EXPECT_EQ(FitsLatin1(c.utf8), c.fits) << c.utf8;
    }
}

struct ArrangementCase {
    const char* what;
    std::vector<ListedMonitor> listed;
    const char* monitors;  // as x11test::Describe writes them
};

TEST(X11Monitors, ServerListsBecomeMonitorsOnTheScreen) {
    constexpr Rect kScreen{0, 0, 3200, 1080};
    const ArrangementCase cases[] = {
        {"nothing listed: the screen", {}, "3200x1080+0+0*"},
        {"the primary kept where the server has it",
         {{{0, 0, 1280, 720}, false}, {{1280, 0, 3200, 1080}, true}},
         "1280x720+0+0 1920x1080+1280+0*"},
        {"no primary named: the first",
         {{{1600, 0, 3200, 900}, false}, {{0, 0, 1600, 1080}, false}},
         "1600x900+1600+0* 1600x1080+0+0"},
        {"a monitor past the right edge is cut to the screen",
         {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3840, 1080}, false}},
         "1920x1080+0+0* 1280x1080+1920+0"},
        {"one left of and above the screen is cut too",
         {{{-200, -100, 1000, 800}, true}},
         "1000x800+0+0*"},
        {"a monitor wholly off the screen is dropped",
         {{{0, 0, 3200, 1080}, false}, {{3200, 0, 4000, 600}, true}},
         "3200x1080+0+0*"},
        {"nothing left on the screen: the screen",
         {{{3200, 0, 4000, 600}, true}},
         "3200x1080+0+0*"},
        {"an empty monitor is dropped",
         {{{0, 0, 0, 0}, true}, {{0, 0, 1920, 1080}, false}},
         "1920x1080+0+0*"},
    };
    for (const ArrangementCase& c : cases)
        EXPECT_EQ(x11test::Describe(ArrangeMonitors(c.listed, kScreen)), c.monitors) << c.what;
}

}  // namespace
}  // namespace huevista::x11
