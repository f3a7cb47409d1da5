// Writes the program's .ico from its own icon art, each image a 32-bit BMP with an
// all-opaque mask, as the ICO format of resource compilers expects. The sizes are the
// small (16, 20, 24, 32) and large (32, 40, 48, 64) icons of 100, 125, 150 and 200 %
// scale, so Windows picks an image of the exact size at those and never stretches one.
//   huevista_make_ico resources/windows/huevista.ico
// A tool of the Linux build, run once when the art changes; its output is committed.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "resources/art.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One icon image: a BITMAPINFOHEADER of twice the height (colours, then the mask), the
// colours bottom-up as BGRA, and a 1-bit mask whose rows are padded to 32 bits.
Bytes IconImage(const huevista::Bitmap& picture) {
    const auto width = static_cast<std::uint32_t>(picture.width());
    const auto height = static_cast<std::uint32_t>(picture.height());
    const std::uint32_t maskRow = (width + 31) / 32 * 4;
    Bytes out;
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height * 2);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, 0);   // BI_RGB
    Put32(out, width * height * 4 + maskRow * height);
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);  // resolution and palette: unused
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x)
            Put32(out, picture.pixel(x, y) | 0xFF000000u);
    out.insert(out.end(), static_cast<std::size_t>(maskRow) * height, 0);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64};
    std::vector<Bytes> images;
    for (const int size : sizes)
        images.push_back(IconImage(huevista::art::ProgramIcon(size)));

    Bytes file;
    Put16(file, 0);  // reserved
    Put16(file, 1);  // an icon, not a cursor
    Put16(file, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        file.push_back(0);  // no palette
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images)
        file.insert(file.end(), image.begin(), image.end());

    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
