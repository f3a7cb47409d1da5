#include "sampling/lens.h"

#include "toolkit/canvas.h"

namespace huevista {
namespace {

void DrawCrosshair(Canvas& canvas, const LensGeometry& geometry) {
    const Pen pen{kLensColor, 1};
    canvas.line(geometry.crossFromX, geometry.crossToX, pen);
    canvas.line(geometry.crossFromY, geometry.crossToY, pen);
}

}  // namespace

LensGeometry LensGeometry::For(Size lens, Point sample, unsigned zoomShift) {
    const auto W = static_cast<unsigned>(lens.width);
    const auto H = static_cast<unsigned>(lens.height);
    const int sourceWidth = static_cast<int>(W >> zoomShift);
    const int sourceHeight = static_cast<int>(H >> zoomShift);
    const Point sourceTopLeft{sample.x - static_cast<int>(W >> (zoomShift + 1)),
                              sample.y - static_cast<int>(H >> (zoomShift + 1))};
    const int crossLeft = static_cast<int>((W - kCrosshairLength) >> 1);
    const int crossTop = static_cast<int>((H - kCrosshairLength) >> 1);
    const int midX = static_cast<int>(W >> 1);
    const int midY = static_cast<int>(H >> 1);

    LensGeometry geometry;
    geometry.source = Rect::FromSize(sourceTopLeft, {sourceWidth, sourceHeight});
    geometry.destination = {0, 0, lens.width, lens.height};
    geometry.clipEllipse = {2, 2, lens.width - 1, lens.height - 1};
    geometry.crossFromX = {crossLeft, midY};
    geometry.crossToX = {crossLeft + kCrosshairLength, midY};
    geometry.crossFromY = {midX, crossTop};
    geometry.crossToY = {midX, crossTop + kCrosshairLength};
    return geometry;
}

void PaintLensFace(Bitmap& lens) {
    Canvas canvas(lens);
    const int W = lens.width(), H = lens.height();
    canvas.fillRect({0, 0, W, H}, kLensBackground);
    canvas.ellipse({1, 1, W - 1, H - 1}, {kLensColor, 2}, colors::kWhite);
    DrawCrosshair(canvas, LensGeometry::For(lens.size(), {0, 0}, 1));
}

void RenderLens(Bitmap& lens, const Bitmap& screen, Point sample, unsigned zoomShift) {
    const LensGeometry geometry = LensGeometry::For(lens.size(), sample, zoomShift);
    Canvas canvas(lens);
    canvas.setClipEllipse(geometry.clipEllipse);
    canvas.stretchCopy(screen, geometry.source, geometry.destination, kLensBackground);
    DrawCrosshair(canvas, geometry);
    canvas.removeClipEllipse();
}

}  // namespace huevista
