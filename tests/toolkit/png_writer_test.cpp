// The PNG writer, read back with an independent decoder.

#include "toolkit/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace huevista {
namespace {

// Rows further apart than the width, as a display server's shared memory can have them.
class PaddedStorage final : public PixelStorage {
  public:
    // Row y starts at y * stride, so 7 x 5 with padding 3 gives a stride of 10 and 50 pixels of
    // memory, 15 of them outside the picture.
    PaddedStorage(int w, int h, int padding)
        : memory_(static_cast<std::size_t>((w + padding) * h)) {
        // The pointer stays good because memory_ gets its full size above and is not resized
        // afterwards.
        pixels = memory_.data();
        width = w;
        height = h;
        stride = w + padding;
    }

  private:
    std::vector<Pixel> memory_;
};

struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> rgb;
};

// When decoding fails, rgb stays empty.
Decoded ReadPng(const std::filesystem::path& path) {
    Decoded image;
    // The final 3 makes the decoder deliver three bytes per pixel whatever the file holds, while
    // channels still receives the file's own count.
    unsigned char* data =
        stbi_load(path.string().c_str(), &image.width, &image.height, &image.channels, 3);
    if (data) {
        image.rgb.assign(data, data + image.width * image.height * 3);
        stbi_image_free(data);
    }
    return image;
}

class PngWriterTest : public testing::Test {
  protected:
    void SetUp() override {
        // Naming the directory after the running test keeps the tests' files apart.
        directory_ = std::filesystem::path(testing::TempDir()) /
                     ("huevista_png_" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

TEST_F(PngWriterTest, RoundTripKeepsEveryPixelAndIgnoresTheTopByte) {
    Bitmap bitmap(std::make_unique<PaddedStorage>(7, 5, 3));
    // The largest value, at (6, 4), is 0xD2C42E, so the sum never carries into the 0xAB byte. Red
    // steps with x and green with y, so no two pixels match and a skewed row shows up.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            bitmap.setPixel(
                x, y, 0xAB000000u | static_cast<Pixel>(x * 0x230000 + y * 0x3100 + 7 * x + y));
    const std::filesystem::path path = directory_ / "picture.png";
    ASSERT_TRUE(WritePng(bitmap, path.string()));

    const Decoded image = ReadPng(path);
    ASSERT_EQ(image.width, 7);
    ASSERT_EQ(image.height, 5);
    // Three channels means the file itself stores no alpha.
    EXPECT_EQ(image.channels, 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // Decoded rows have no padding: pixel (2, 1) starts at byte (7 + 2) * 3 = 27.
            const unsigned char* rgb = &image.rgb[static_cast<std::size_t>((y * 7 + x) * 3)];
            const Pixel read = (Pixel{rgb[0]} << 16) | (Pixel{rgb[1]} << 8) | rgb[2];
            ASSERT_EQ(read, bitmap.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        }
}

TEST_F(PngWriterTest, OverwritesAnExistingFile) {
    const std::filesystem::path path = directory_ / "twice.png";
    ASSERT_TRUE(WritePng(Bitmap(20, 20, 0x102030), path.string()));
    // Size and colour both differ from the first picture, so a stale file cannot pass.
    ASSERT_TRUE(WritePng(Bitmap(2, 3, 0x405060), path.string()));
    const Decoded image = ReadPng(path);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 3);
    ASSERT_FALSE(image.rgb.empty());
    EXPECT_EQ(image.rgb[0], 0x40);
}

TEST_F(PngWriterTest, FailsOnAnEmptyBitmapOrAnUnwritablePath) {
    EXPECT_FALSE(WritePng(Bitmap(), (directory_ / "empty.png").string()));
    EXPECT_FALSE(WritePng(Bitmap(0, 4), (directory_ / "empty.png").string()));
    // Nothing creates "missing", so the writer has no directory to put the file in.
    EXPECT_FALSE(WritePng(Bitmap(2, 2), (directory_ / "missing" / "a.png").string()));
    EXPECT_FALSE(WritePng(Bitmap(2, 2), directory_.string()));  // a directory
    EXPECT_FALSE(std::filesystem::exists(directory_ / "empty.png"));
}

}  // namespace
}  // namespace huevista
