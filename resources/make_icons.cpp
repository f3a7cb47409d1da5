// Writes the program's icon as PNG files for a freedesktop.org icon theme, one a size:
//   huevista_make_icons OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE. The Linux build runs it
// to install the icon into the hicolor theme.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "resources/art.h"
#include "toolkit/png_writer.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return 2;
        }
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = output / square / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path file = folder / (name + ".png");
        if (error || !huevista::WritePng(huevista::art::ProgramIcon(static_cast<int>(size)),
                                         file.string())) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.string().c_str());
            return 1;
        }
    }
    return 0;
}
