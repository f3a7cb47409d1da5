/*
 * Turns the URI of a saved screenshot into pixels of the X screen in three separate steps.
 * `FileUriPath` gets a path out of the URI, `ReadPngFile` decodes that file into a `Bitmap`, and
 * `MapOntoScreen` samples that bitmap for an area given in logical coordinates. The first two
 * report failure by an empty path or false; the last has no failure and paints black where it has
 * no source.
 */
#include "platform/dbus/screenshot_picture.h"

#include <cstddef>
#include <cstdint>

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace huevista::dbus {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes %XX escapes; empty when one is broken or would hide a NUL.
std::string PercentDecoded(std::string_view text) {
    // For example `%41` gives 4 * 16 + 1 = 65, the letter A. `%00` is refused because the path is
    // later used as a C string and would be cut short there.
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must exist: in `a%4` the escape starts at 1, and 1 + 2 reaches the size 3,
        // so the whole text is rejected.
        if (i + 2 >= text.size()) return {};
        const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

}  // namespace

std::string FileUriPath(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.substr(0, kScheme.size()) != kScheme) return {};
    std::string_view rest = uri.substr(kScheme.size());
    // The host part: empty, or this machine.
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    const std::string_view path = rest.substr(slash);
    if (path.find_first_of("?#") != std::string_view::npos) return {};
    return PercentDecoded(path);
}

bool ReadPngFile(const std::string& path, Bitmap& picture) {
    int width = 0, height = 0, channels = 0;
    // Asking for 3 channels makes stb_image convert grey or alpha images, so the loop can count on
    // three bytes per pixel whatever `channels` says.
    unsigned char* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (rgb == nullptr) return false;
    // Assigned only after decoding succeeded; on failure the caller's picture is untouched.
    picture = Bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        Pixel* row = picture.row(y);
        const unsigned char* p = rgb + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, p += 3)
            row[x] = (Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgb);
    return true;
}

void MapOntoScreen(const Bitmap& physical, const Rect& screen, const Rect& area, Bitmap& target) {
    target.resize(area.width(), area.height());
    const int screenWidth = screen.width(), screenHeight = screen.height();
    for (int y = 0; y < area.height(); ++y) {
        Pixel* row = target.row(y);
        const int logicalY = area.top + y - screen.top;
        for (int x = 0; x < area.width(); ++x) {
            const int logicalX = area.left + x - screen.left;
            // The range checks also keep the divisions below from meeting a zero screen size, as
            // no coordinate passes them then.
            if (physical.empty() || logicalX < 0 || logicalY < 0 || logicalX >= screenWidth ||
                logicalY >= screenHeight) {
                row[x] = 0;
                continue;
            }
            // Rounds down: with 1920 physical pixels across 1280 logical ones, x = 3 gives 5760 /
            // 1280 = 4. As `logicalX` is below `screenWidth`, the result stays below the physical
            // width. The product is taken in 64 bits so that it cannot overflow an int.
            const auto px =
                static_cast<int>(std::int64_t{logicalX} * physical.width() / screenWidth);
            const auto py =
                static_cast<int>(std::int64_t{logicalY} * physical.height() / screenHeight);
            row[x] = physical.pixel(px, py);
        }
    }
}

}  // namespace huevista::dbus
