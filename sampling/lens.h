#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "toolkit/color.h"
#include "toolkit/scale.h"

namespace huevista {

inline constexpr Color kLensColor = MakeColor(24, 81, 132);
inline constexpr Color kLensBackground = MakeColor(240, 240, 240);  // the window's grey
inline constexpr int kCrosshairLength = 64;

// Where the lens copies from and draws, for a lens of W x H pixels, a sample point
// (X, Y) on the screen and a magnification of 2^s. All halvings are shifts, so the
// source square is centred on the point at odd widths and half a pixel up and left of
// it at even ones. W and H are the lens's size on the screen, so the magnification holds
// at every scale; the ring and the crosshair are drawn at the window's scale.
struct LensGeometry {
    Rect source;                 // screen pixels copied: (W >> s) x (H >> s), around the point
    Rect destination;            // the whole lens
    Rect ring;                   // the idle face's ring is drawn on the ellipse in this box
    int ringWidth = 2;           // its pen
    Rect clipEllipse;            // the picture is clipped to the ellipse in this half-open box
    Point crossFromX, crossToX;  // the horizontal crosshair; its end point is not drawn
    Point crossFromY, crossToY;  // the vertical crosshair
    int crossWidth = 1;          // its pen

    static LensGeometry For(Size lens, Point sample, unsigned zoomShift, const Scale& scale = {});
};

// The lens before any sample: the window's grey, a white disc with a two-pixel ring and
// the crosshair, all in the lens colour.
void PaintLensFace(Bitmap& lens, const Scale& scale = {});

// The magnified view of `screen` around `sample`, clipped to a circle, with the crosshair
// drawn over it. Parts of the source square beyond the screen show the window's grey; the
// corners outside the circle keep what they had.
void RenderLens(Bitmap& lens, const Bitmap& screen, Point sample, unsigned zoomShift,
                const Scale& scale = {});

}  // namespace huevista
