/*
 * Lays out and paints a round magnifier. LensGeometry::For turns the lens size, sample point, zoom
 * and scale into rectangles and line ends, and both painters draw from its result, which keeps
 * their crosshairs in the same place. RenderLens draws no ring itself, so the ring has to come
 * from an earlier PaintLensFace on the same bitmap.
 */
#include "sampling/lens.h"

#include "toolkit/canvas.h"

namespace huevista {
namespace {

void DrawCrosshair(Canvas& canvas, const LensGeometry& geometry) {
    const Pen pen{kLensColor, geometry.crossWidth};
    canvas.line(geometry.crossFromX, geometry.crossToX, pen);
    canvas.line(geometry.crossFromY, geometry.crossToY, pen);
}

}  // namespace

LensGeometry LensGeometry::For(Size lens, Point sample, unsigned zoomShift, const Scale& scale) {
    const auto W = static_cast<unsigned>(lens.width);
    const auto H = static_cast<unsigned>(lens.height);
    // Each zoom step halves the piece of screen shown. A lens 100 wide at shift 2 reads 25 pixels,
    // starting 100 >> 3 = 12 left of the sample, which puts the sample in the middle.
    const int sourceWidth = static_cast<int>(W >> zoomShift);
    const int sourceHeight = static_cast<int>(H >> zoomShift);
    const Point sourceTopLeft{sample.x - static_cast<int>(W >> (zoomShift + 1)),
                              sample.y - static_cast<int>(H >> (zoomShift + 1))};
    const int crossLength = scale.px(kCrosshairLength);
    // The subtraction is unsigned, so the lens must be at least as large as the scaled crosshair;
    // a negative difference would wrap to a huge offset.
    const int crossLeft = static_cast<int>((W - static_cast<unsigned>(crossLength)) >> 1);
    const int crossTop = static_cast<int>((H - static_cast<unsigned>(crossLength)) >> 1);
    // The picture starts inside the ring: a full ring's width in at the left and top, where
    // the ring's pen lies inside its box, half of it at the right and bottom.
    const int ring = scale.px(2);
    const int midX = static_cast<int>(W >> 1);
    const int midY = static_cast<int>(H >> 1);

    LensGeometry geometry;
    geometry.source = Rect::FromSize(sourceTopLeft, {sourceWidth, sourceHeight});
    geometry.destination = {0, 0, lens.width, lens.height};
    geometry.ring = {ring / 2, ring / 2, lens.width - ring / 2, lens.height - ring / 2};
    geometry.ringWidth = ring;
    geometry.clipEllipse = {ring, ring, lens.width - ring / 2, lens.height - ring / 2};
    geometry.crossFromX = {crossLeft, midY};
    geometry.crossToX = {crossLeft + crossLength, midY};
    geometry.crossFromY = {midX, crossTop};
    geometry.crossToY = {midX, crossTop + crossLength};
    geometry.crossWidth = scale.line();
    return geometry;
}

void PaintLensFace(Bitmap& lens, const Scale& scale) {
    Canvas canvas(lens);
    // The sample and zoom affect only the source rectangle, which is not used here, so any valid
    // values do.
    const LensGeometry geometry = LensGeometry::For(lens.size(), {0, 0}, 1, scale);
    canvas.fillRect(geometry.destination, kLensBackground);
    canvas.ellipse(geometry.ring, {kLensColor, geometry.ringWidth}, colors::kWhite);
    DrawCrosshair(canvas, geometry);
}

void RenderLens(Bitmap& lens, const Bitmap& screen, Point sample, unsigned zoomShift,
                const Scale& scale) {
    const LensGeometry geometry = LensGeometry::For(lens.size(), sample, zoomShift, scale);
    Canvas canvas(lens);
    // Set before the copy, because the destination is the whole lens rectangle and would otherwise
    // cover the ring and corners.
    canvas.setClipEllipse(geometry.clipEllipse);
    canvas.stretchCopy(screen, geometry.source, geometry.destination, kLensBackground);
    DrawCrosshair(canvas, geometry);
    canvas.removeClipEllipse();
}

}  // namespace huevista
