#pragma once

#include <optional>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/text.h"
#include "toolkit/color.h"

namespace huevista {

struct Pen {
    Color color = colors::kBlack;
    int width = 1;
};

// Draws on a Bitmap with the conventions of the Windows GDI wherever a result depends
// on them, so that layouts measured there come out the same:
// - rectangles are half-open: the right column and bottom row are outside;
// - a line does not draw its end point;
// - an ellipse's bounding box is half-open too, and a pen wider than one pixel is
//   centred on the one-pixel outline;
// - an elliptic clip region clips every later drawing until it is removed;
// - a stretch copy that enlarges repeats each source pixel into a block.
// Coordinates are relative to the canvas's origin; nothing is drawn outside its clip.
class Canvas {
public:
    explicit Canvas(Bitmap& target, TextEngine* text = nullptr);

    // A canvas for a part of this one: the origin moves to `area`'s top-left, and the
    // clip shrinks to `area` (both in this canvas's coordinates).
    Canvas region(const Rect& area) const;

    Bitmap& bitmap() { return *target_; }
    Point origin() const { return origin_; }
    Rect clipRect() const;  // in this canvas's coordinates
    TextEngine* text() const { return text_; }

    Color pixel(Point p) const;  // black outside the bitmap
    void setPixel(Point p, Color color);

    void fillRect(const Rect& rect, Color color);
    // A one-pixel outline just inside `rect`.
    void frameRect(const Rect& rect, Color color);
    // From `from` up to, not including, `to`.
    void line(Point from, Point to, const Pen& pen);
    // The outline with `pen` and, when given, the inside filled with `brush`.
    void ellipse(const Rect& box, const Pen& pen, std::optional<Color> brush);
    void fillEllipse(const Rect& box, Color color);

    // Clips later drawing to the ellipse inscribed in the half-open `box`, until
    // removeClipEllipse.
    void setClipEllipse(const Rect& box);
    void removeClipEllipse();

    // Copies `sourceArea` of `source` onto `destination`, scaled. Enlarging repeats each
    // source pixel into a block; the destination pixel at offset d takes the source
    // pixel at offset floor(d * source size / destination size). Parts of `sourceArea`
    // beyond the source bitmap show `outside`.
    void stretchCopy(const Bitmap& source, const Rect& sourceArea, const Rect& destination,
                     Color outside);
    // Copies `sourceArea` of `source` unscaled, with its top-left at `to`.
    void copy(const Bitmap& source, const Rect& sourceArea, Point to);

    // Text through the canvas's engine; does nothing without one.
    void drawText(FontHandle font, std::string_view utf8, Point origin, Color color,
                  TextDirection direction = TextDirection::Horizontal);

private:
    bool visible(int x, int y) const;  // device coordinates: inside clip rect and ellipse
    void plot(int x, int y, Pixel pixel);  // device coordinates, checked against the clip

    Bitmap* target_;
    TextEngine* text_;
    Point origin_;       // where this canvas's (0, 0) lies on the bitmap
    Rect clip_;          // in bitmap coordinates, inside the bitmap
    struct ClipEllipse {
        Rect box;  // in bitmap coordinates
    };
    std::optional<ClipEllipse> clipEllipse_;
};

}  // namespace huevista
