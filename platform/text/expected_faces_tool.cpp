// Made and run by the build: asks the font configuration of the machine it runs on which
// face it gives each named face, regular, bold, italic and bold italic, and writes the
// answers as the program's table of expected faces (expected_faces.h).
//   expected_faces_tool OUTPUT FACE...
// A face no installed font can draw is left out; with no fonts at all the table is empty.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/expected_faces.h"
#include "platform/text/freetype_font.h"

namespace {

using huevista::FaceLocation;
using huevista::FontSpec;

// A C++ string literal of `text`.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string Entry(const FontSpec& request, const FaceLocation& face) {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    return "    {" + Quoted(request.face) + ", " + flag(request.bold) + ", " +
           flag(request.italic) + ", " + Quoted(face.file) + ", " + std::to_string(face.index) +
           ", " + flag(face.synthesiseBold) + ", " + flag(face.synthesiseOblique) + "},\n";
}

std::string Table(const std::vector<std::string>& entries) {
    std::string source =
        "// Made by the build (expected_faces_tool): the faces the font configuration of the\n"
        "// machine the program was built on gave the interface's faces.\n"
        "#include \"platform/text/expected_faces.h\"\n\n"
        "namespace huevista {\n\n";
    if (entries.empty()) {
        source += "std::span<const ExpectedFace> BuiltExpectedFaces() {\n    return {};\n}\n";
    } else {
        source += "namespace {\nconstexpr ExpectedFace kBuilt[] = {\n";
        for (const std::string& entry : entries)
            source += entry;
        source += "};\n}  // namespace\n\n";
        source += "std::span<const ExpectedFace> BuiltExpectedFaces() {\n    return kBuilt;\n}\n";
    }
    return source + "\n}  // namespace huevista\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: expected_faces_tool OUTPUT FACE...\n");
        return 2;
    }
    FT_Library library = nullptr;
    std::vector<std::string> entries;
    if (FT_Init_FreeType(&library) == 0) {
        huevista::FontconfigMatcher matcher(huevista::FontconfigMatcher::Loading::WhenFirstAsked);
        for (int i = 2; i < argc; ++i)
            for (const bool bold : {false, true})
                for (const bool italic : {false, true}) {
                    const FontSpec request{argv[i], -11, bold, italic};
                    const huevista::InstalledFont found =
                        huevista::OpenInstalledFont(library, matcher, request);
                    if (found.font) entries.push_back(Entry(request, found.location));
                }
        FT_Done_FreeType(library);
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string source = Table(entries);
    const bool written = std::fputs(source.c_str(), out) >= 0;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
