#include "platform/text/expected_faces.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace huevista {
namespace {

// Face names compare as fontconfig compares family names: case aside.
bool SameFace(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

const ExpectedFace* FindExpectedFace(std::span<const ExpectedFace> expected,
                                     const FontSpec& request) {
    const auto found = std::find_if(expected.begin(), expected.end(), [&](const ExpectedFace& e) {
        return e.bold == request.bold && e.italic == request.italic &&
               SameFace(e.face, request.face);
    });
    return found == expected.end() ? nullptr : &*found;
}

bool ExpectedFilesPresent(std::span<const ExpectedFace> expected) {
    return std::all_of(expected.begin(), expected.end(),
                       [](const ExpectedFace& e) { return access(e.file, R_OK) == 0; });
}

}  // namespace huevista
