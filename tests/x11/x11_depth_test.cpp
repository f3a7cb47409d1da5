// Captures on displays of 16, 24 and 30 bits: a colour set through the core protocol is
// read back as the server itself reports it (XQueryColor), whatever its channel width.
// Each depth runs in a session of its own (tests/x11/CMakeLists.txt).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_support.h"

namespace huevista {
namespace {

using x11test::Probe;

constexpr int kBlock = 8;
// Both ends of each channel, values around the halves where rounding and truncation part
// (0xAB and up read one step low when a scaled value was rounded), and mixed colours.
constexpr Pixel kColours[] = {0x000000, 0xFFFFFF, 0xABABAB, 0x808080, 0x7F7F7F, 0xFEFEFE,
                              0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFEDCBA,
                              0xC0FFEE, 0x55AA55, 0x3F4041, 0xE5E6E7};
constexpr int kCount = static_cast<int>(std::size(kColours));

// The colour the server says `pixel` shows, to 8 bits a channel.
Pixel Reported(Display* display, unsigned long pixel) {
    XColor colour{};
    colour.pixel = pixel;
    XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
    return static_cast<Pixel>((colour.red >> 8) << 16 | (colour.green >> 8) << 8 |
                              colour.blue >> 8);
}

TEST(X11DepthTest, CapturedColoursAreTheColoursTheServerReports) {
    std::string error;
    const std::unique_ptr<Platform> platform = CreateX11Platform(error);
    ASSERT_TRUE(platform) << error;
    Probe probe;
    Display* display = probe.display();
    const int screen = DefaultScreen(display);
    SCOPED_TRACE("depth " + std::to_string(DefaultDepth(display, screen)));

    // A row of blocks in an override-redirect window of the probe, drawn with core requests.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window =
        XCreateWindow(display, probe.root(), 100, 100, kCount * kBlock, kBlock, 0, CopyFromParent,
                      InputOutput, nullptr, CWOverrideRedirect, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    unsigned long pixels[kCount];
    for (int i = 0; i < kCount; ++i) {
        XColor colour{};
        colour.red = static_cast<unsigned short>((kColours[i] >> 16 & 0xFF) * 0x101);
        colour.green = static_cast<unsigned short>((kColours[i] >> 8 & 0xFF) * 0x101);
        colour.blue = static_cast<unsigned short>((kColours[i] & 0xFF) * 0x101);
        ASSERT_TRUE(XAllocColor(display, DefaultColormap(display, screen), &colour));
        pixels[i] = colour.pixel;
        XSetForeground(display, gc, colour.pixel);
        XFillRectangle(display, window, gc, i * kBlock, 0, kBlock, kBlock);
    }
    XSync(display, False);

    Bitmap shot;
    ASSERT_TRUE(platform->captureScreen({100, 100, 100 + kCount * kBlock, 100 + kBlock}, shot));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(shot.pixel(i * kBlock + kBlock / 2, kBlock / 2) & 0xFFFFFF,
                  Reported(display, pixels[i]))
            << std::hex << "set as " << kColours[i];
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XSync(display, False);
}

}  // namespace
}  // namespace huevista
