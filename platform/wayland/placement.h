#pragma once

// Where things are, between the program's screen coordinates and the compositor's. The
// compositor lays outputs out in logical units; the program counts physical pixels, so an
// output at logical (x, y) of w x h with integer scale s covers (x s, y s) to
// ((x + w) s, (y + h) s) of the program's screen. Layer surfaces are placed by margins
// from an output's top-left corner, in logical units.

#include <vector>

#include "platform/geometry.h"

namespace huevista::wayland {

struct OutputPlace {
    Point logicalPosition;
    Size logicalSize;
    int scale = 1;
};

// The part of the program's screen an output shows.
Rect ProgramArea(const OutputPlace& output);

// The top and left margins that put a surface's corner at `topLeft` (program coordinates)
// on the output showing `area` with `scale`; rounded down, as a logical unit holds `scale`
// pixels.
struct Margins {
    int top = 0;
    int left = 0;
    friend bool operator==(const Margins&, const Margins&) = default;
};
Margins MarginsFor(Point topLeft, const Rect& area, int scale);

// A point of a surface (surface-local logical units, as pointer events give them) whose
// top-left is at `origin` of the program's screen, in program coordinates.
Point SurfaceToProgram(double x, double y, Point origin, int scale);

// The pixel of a frame of `frameSize` (the output's picture, physical pixels) that shows
// the program's `point` of `area`: the frame may be larger or smaller than the area when
// the compositor scales by a fraction. Clamped to the frame.
Point FramePixel(Point point, const Rect& area, Size frameSize);

}  // namespace huevista::wayland
