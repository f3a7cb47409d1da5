// The Wayland backend's pure parts: the output formats a screen copy may come in, the
// margins that place a window, and the mapping between the compositor's logical layout and
// the program's pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/wayland/pixel_formats.h"
#include "platform/wayland/placement.h"

namespace huevista::wayland {
namespace {

// A 2 x 2 frame of 32-bit little-endian words, rows `stride` bytes apart.
std::vector<std::uint8_t> Frame(const std::vector<std::uint32_t>& words, int stride) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * 2, 0xEE);
    for (int y = 0; y < 2; ++y)
        std::memcpy(bytes.data() + y * stride, &words[static_cast<std::size_t>(y) * 2], 8);
    return bytes;
}

struct FormatCase {
    const char* name;
    std::uint32_t format;
    std::vector<std::uint32_t> words;  // top-left, top-right, bottom-left, bottom-right
};

TEST(WaylandPixelFormats, EachFormatGivesTheSameColours) {
    // Alpha is dropped whatever it is; the BGR formats swap red and blue.
    const std::vector<FormatCase> cases = {
        {"XRGB8888", kXrgb8888, {0x00123456, 0xFF3A7F2C, 0x12FFFFFF, 0x00000000}},
        {"ARGB8888", kArgb8888, {0xFF123456, 0x803A7F2C, 0x00FFFFFF, 0xFF000000}},
        {"XBGR8888", kXbgr8888, {0x00563412, 0xFF2C7F3A, 0x12FFFFFF, 0x00000000}},
        {"ABGR8888", kAbgr8888, {0xFF563412, 0x802C7F3A, 0x00FFFFFF, 0xFF000000}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = Frame(c.words, 12);  // padded rows: stride is not width * 4
        Bitmap target(2, 2, 0xABCDEF);
        ASSERT_TRUE(ConvertFrame(c.format, bytes.data(), 2, 2, 12, false, target, {0, 0}));
        EXPECT_EQ(target.pixel(0, 0), 0x123456u);
        EXPECT_EQ(target.pixel(1, 0), 0x3A7F2Cu);
        EXPECT_EQ(target.pixel(0, 1), 0xFFFFFFu);
        EXPECT_EQ(target.pixel(1, 1), 0x000000u);
    }
}

TEST(WaylandPixelFormats, YInvertedFramesAreTurnedUpright) {
    const auto bytes = Frame({1, 2, 3, 4}, 8);
    Bitmap target(2, 2);
    ASSERT_TRUE(ConvertFrame(kXrgb8888, bytes.data(), 2, 2, 8, true, target, {0, 0}));
    EXPECT_EQ(target.pixel(0, 0), 3u);
    EXPECT_EQ(target.pixel(1, 1), 2u);
}

TEST(WaylandPixelFormats, FramesLandAtTheirPlaceClippedToTheTarget) {
    const auto bytes = Frame({1, 2, 3, 4}, 8);
    Bitmap target(3, 3, 9);
    ASSERT_TRUE(ConvertFrame(kXrgb8888, bytes.data(), 2, 2, 8, false, target, {2, -1}));
    EXPECT_EQ(target.pixel(2, 0), 3u);  // the frame's lower-left
    EXPECT_EQ(target.pixel(1, 0), 9u);
    EXPECT_EQ(target.pixel(2, 1), 9u);
}

TEST(WaylandPixelFormats, UnknownFormatsCopyNothing) {
    const std::uint32_t rgb565 = 0x36314752;
    EXPECT_FALSE(CanConvert(rgb565));
    const auto bytes = Frame({1, 2, 3, 4}, 8);
    Bitmap target(2, 2, 9);
    EXPECT_FALSE(ConvertFrame(rgb565, bytes.data(), 2, 2, 8, false, target, {0, 0}));
    EXPECT_EQ(target.pixel(0, 0), 9u);
}

TEST(WaylandPlacement, OutputsCoverTheirLogicalAreaTimesTheirScale) {
    EXPECT_EQ(ProgramArea({{0, 0}, {1280, 800}, 1}), (Rect{0, 0, 1280, 800}));
    EXPECT_EQ(ProgramArea({{1280, 0}, {960, 540}, 2}), (Rect{2560, 0, 4480, 1080}));
    EXPECT_EQ(ProgramArea({{-640, 0}, {640, 480}, 0}), (Rect{-640, 0, 0, 480}));
}

TEST(WaylandPlacement, MarginsPutTheCornerWhereTheProgramSays) {
    struct Case {
        Point topLeft;
        Rect output;
        int scale;
        Margins expected;
    };
    const std::vector<Case> cases = {
        {{380, 173}, {0, 0, 1280, 800}, 1, {173, 380}},      // the panel's rest position
        {{1660, 173}, {1280, 0, 2560, 800}, 1, {173, 380}},  // on a second output
        {{380, 173}, {0, 0, 2560, 1600}, 2, {86, 190}},      // scale 2 rounds down
        {{-10, 5}, {0, 0, 1280, 800}, 2, {2, -5}},           // left of the output
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.topLeft.x << "," << c.topLeft.y << " scale " << c.scale);
        EXPECT_EQ(MarginsFor(c.topLeft, c.output, c.scale), c.expected);
    }
}

TEST(WaylandPlacement, SurfacePointsMapToProgramPixels) {
    EXPECT_EQ(SurfaceToProgram(10.5, 3.0, {380, 173}, 1), (Point{390, 176}));
    EXPECT_EQ(SurfaceToProgram(10.5, 3.0, {760, 346}, 2), (Point{781, 352}));
}

TEST(WaylandPlacement, FramePixelsFollowFractionalScales) {
    // An output of 1280 x 800 program pixels whose picture is 1600 x 1000 (scale 1.25).
    const Rect area{0, 0, 1280, 800};
    EXPECT_EQ(FramePixel({0, 0}, area, {1600, 1000}), (Point{0, 0}));
    EXPECT_EQ(FramePixel({640, 400}, area, {1600, 1000}), (Point{800, 500}));
    EXPECT_EQ(FramePixel({1279, 799}, area, {1600, 1000}), (Point{1598, 998}));
    // The same size: the same pixel.
    EXPECT_EQ(FramePixel({1279, 799}, area, {1280, 800}), (Point{1279, 799}));
}

}  // namespace
}  // namespace huevista::wayland
