// What the program makes of the desktop's answers in a Wayland session, without a bus:
// the screenshot's file URI, the physical pixels mapped onto the X screen, the tray
// icon's bytes, the key in the portal's notation and the paths of portal requests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbus/bus.h"
#include "platform/dbus/screenshot_picture.h"
#include "platform/dbus/session_services.h"
#include "platform/dbus/status_notifier.h"

namespace huevista::dbus {
namespace {

TEST(FileUriPathTest, TakesOnlyPlainLocalFiles) {
    struct Case {
        const char* uri;
        const char* path;
    };
    const Case cases[] = {
        {"file:///tmp/Screenshot.png", "/tmp/Screenshot.png"},
        {"file://localhost/tmp/a.png", "/tmp/a.png"},
        {"file:///home/u/Pictures/Screenshot%20from%202026.png",
         "/home/u/Pictures/Screenshot from 2026.png"},
        {"file:///tmp/%c3%a9t%C3%A9.png", "/tmp/\xc3\xa9t\xc3\xa9.png"},
        // Another machine's file, another scheme, no path, a query: none is ours to read.
        {"file://elsewhere/tmp/a.png", ""},
        {"http://example.org/a.png", ""},
        {"file://", ""},
        {"file:///tmp/a.png?x=1", ""},
        // Broken escapes, and one that would hide a NUL from the checks.
        {"file:///tmp/a%2", ""},
        {"file:///tmp/a%zz.png", ""},
        {"file:///tmp/a%00.png", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUriPath(c.uri), c.path) << c.uri;
}

// A physical picture whose every pixel tells where it is: 0x00XXYY.
Bitmap Numbered(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, static_cast<Pixel>(x << 8 | y));
    return picture;
}

TEST(MapOntoScreenTest, EachLogicalPixelTakesThePhysicalOneAtItsCorner) {
    struct Case {
        const char* what;
        Size physical;
        Rect screen, area;
        Point logical;   // a point inside the area, in screen coordinates
        Point expected;  // the physical pixel it shows
    };
    const Case cases[] = {
        {"unscaled", {40, 30}, {0, 0, 40, 30}, {0, 0, 40, 30}, {39, 29}, {39, 29}},
        {"scale 2", {80, 60}, {0, 0, 40, 30}, {0, 0, 40, 30}, {13, 7}, {26, 14}},
        {"scale 1.5", {60, 45}, {0, 0, 40, 30}, {0, 0, 40, 30}, {3, 3}, {4, 4}},
        {"scale 1.5, last pixel", {60, 45}, {0, 0, 40, 30}, {0, 0, 40, 30}, {39, 29}, {58, 43}},
        {"a part of the screen", {80, 60}, {0, 0, 40, 30}, {10, 5, 20, 15}, {12, 6}, {24, 12}},
        {"a screen not at the origin",
         {80, 60},
         {-40, 0, 0, 30},
         {-40, 0, 0, 30},
         {-1, 0},
         {78, 0}},
    };
    for (const Case& c : cases) {
        const Bitmap physical = Numbered(c.physical.width, c.physical.height);
        Bitmap target;
        MapOntoScreen(physical, c.screen, c.area, target);
        ASSERT_EQ(target.size(), c.area.size()) << c.what;
        const Pixel got = target.pixel(c.logical.x - c.area.left, c.logical.y - c.area.top);
        EXPECT_EQ(got, static_cast<Pixel>(c.expected.x << 8 | c.expected.y)) << c.what;
    }
}

TEST(MapOntoScreenTest, BlackOutsideTheScreenAndMemoryKept) {
    const Bitmap physical(10, 10, 0xFFFFFF);
    Bitmap target(12, 12);
    const Pixel* memory = target.row(0);
    MapOntoScreen(physical, {0, 0, 10, 10}, {-1, -1, 11, 11}, target);
    EXPECT_EQ(target.row(0), memory) << "a capture reuses the snapshot's memory";
    EXPECT_EQ(target.pixel(0, 0), 0u);
    EXPECT_EQ(target.pixel(11, 5), 0u);
    EXPECT_EQ(target.pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(target.pixel(10, 10), 0xFFFFFFu);
}

TEST(NetworkOrderArgbTest, OpaqueBytesInNetworkOrder) {
    Bitmap icon(2, 1);
    icon.setPixel(0, 0, 0x123456);
    icon.setPixel(1, 0, 0xAB00CDEF);  // the unused top byte never shows
    const std::vector<std::uint8_t> expected{0xFF, 0x12, 0x34, 0x56, 0xFF, 0x00, 0xCD, 0xEF};
    EXPECT_EQ(NetworkOrderArgb(icon), expected);
}

TEST(ShortcutTriggerTest, TheDesktopsNotation) {
    EXPECT_EQ(ShortcutTrigger({kControl | kShift, U'P'}), "CTRL+SHIFT+p");
    EXPECT_EQ(ShortcutTrigger({kAlt, U'7'}), "ALT+7");
    EXPECT_EQ(ShortcutTrigger({kControl | kAlt | kShift, U'Q'}), "CTRL+ALT+SHIFT+q");
}

TEST(PortalObjectPathTest, SenderEscapedAsThePortalDoes) {
    EXPECT_EQ(PortalObjectPath(":1.42", "request", "huevista7"),
              "/org/freedesktop/portal/desktop/request/1_42/huevista7");
    EXPECT_EQ(PortalObjectPath(":1.1024", "session", "t"),
              "/org/freedesktop/portal/desktop/session/1_1024/t");
    EXPECT_NE(NewToken(), NewToken());
}

}  // namespace
}  // namespace huevista::dbus
