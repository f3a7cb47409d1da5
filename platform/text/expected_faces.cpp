/*
 * Scans the caller's table for the first face matching a request, and probes its files for read
 * access.
 */
#include "platform/text/expected_faces.h"

#include <unistd.h>

#include <algorithm>

namespace huevista {

const ExpectedFace* FindExpectedFace(std::span<const ExpectedFace> expected,
                                     const FontSpec& request) {
    const auto found = std::find_if(expected.begin(), expected.end(), [&](const ExpectedFace& e) {
        return e.bold == request.bold && e.italic == request.italic &&
               SameFamily(e.face, request.face);
    });
    // Points into the caller's table, so it lasts no longer than that.
    return found == expected.end() ? nullptr : &*found;
}

bool ExpectedFilesPresent(std::span<const ExpectedFace> expected) {
    // An empty table gives true.
    return std::all_of(expected.begin(), expected.end(),
                       [](const ExpectedFace& e) { return access(e.file, R_OK) == 0; });
}

}  // namespace huevista
