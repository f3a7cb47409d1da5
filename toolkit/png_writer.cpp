#include "toolkit/png_writer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Static, so that no other library's copy of the encoder can clash with this one.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace huevista {
namespace {

std::vector<unsigned char> ToRgbRows(const Bitmap& bitmap) {
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(bitmap.width()) * bitmap.height() * 3);
    for (int y = 0; y < bitmap.height(); ++y) {
        const Pixel* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            rgb.push_back(static_cast<unsigned char>(row[x] >> 16));
            rgb.push_back(static_cast<unsigned char>(row[x] >> 8));
            rgb.push_back(static_cast<unsigned char>(row[x]));
        }
    }
    return rgb;
}

void AppendBytes(void* context, void* data, int size) {
    auto* encoded = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    encoded->insert(encoded->end(), bytes, bytes + size);
}

// On Windows a narrow path would be read in the ANSI code page, not as UTF-8.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace

bool WritePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.empty()) return false;
    const std::vector<unsigned char> rgb = ToRgbRows(bitmap);
    // Encoded in memory first: stb's own file writer does not report a short write.
    std::vector<unsigned char> encoded;
    if (!stbi_write_png_to_func(AppendBytes, &encoded, bitmap.width(), bitmap.height(), 3,
                                rgb.data(), bitmap.width() * 3))
        return false;
    std::ofstream file(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(encoded.data()),
               static_cast<std::streamsize>(encoded.size()));
    file.close();
    return !file.fail();
}

}  // namespace huevista
