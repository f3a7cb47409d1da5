#pragma once

#include <span>

#include "platform/text.h"
#include "platform/text/fontconfig_match.h"

namespace huevista {

// The face fontconfig is expected to give a font before its configuration has been read:
// the first frame is drawn with it, and the backend has it confirmed once the frame is
// up (a configuration that says otherwise takes over then).
struct ExpectedFace {
    const char* face;  // as the layouts name it
    bool bold;
    bool italic;
    const char* file;
    int index;
    bool synthesiseBold;
    bool synthesiseOblique;

    FaceLocation location() const { return {file, index, synthesiseBold, synthesiseOblique}; }
};

// What the system's font configuration gave the interface's faces on the machine the
// program was built on (made by the build, expected_faces_tool.cpp); empty where the
// build could not ask.
std::span<const ExpectedFace> BuiltExpectedFaces();

// The expectation for `request` (its face, weight and slant; any size), or null.
const ExpectedFace* FindExpectedFace(std::span<const ExpectedFace> expected,
                                     const FontSpec& request);

// Whether every expected file is there to be opened: where one is missing the machine is
// not the one the program was built for, and the configuration is better read at once.
bool ExpectedFilesPresent(std::span<const ExpectedFace> expected);

}  // namespace huevista
