#include <cstddef>

#include "resources/art.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace huevista {
namespace embedded {
extern const unsigned char kLogoPng[];
extern const std::size_t kLogoPngSize;
}  // namespace embedded

namespace art {

// The logo is kept as PNG inside the program and decoded by stb_image, compiled in.
Bitmap Logo() {
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb =
        stbi_load_from_memory(embedded::kLogoPng, static_cast<int>(embedded::kLogoPngSize), &width,
                              &height, &channels, 3);
    if (rgb == nullptr) return {};
    Bitmap logo(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
            logo.setPixel(x, y, (Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2]);
        }
    }
    stbi_image_free(rgb);
    return logo;
}

}  // namespace art
}  // namespace huevista
