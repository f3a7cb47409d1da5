#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/text.h"
#include "toolkit/color.h"

namespace huevista {

// A width below 1 draws as 1, as a GDI cosmetic pen does.
struct Pen {
    Color color = colors::kBlack;
    int width = 1;
};

// The columns [begin, end) of one pixel row that a shape covers.
struct RowSpan {
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// The pixels of row `y` whose centres lie in the ellipse inscribed in the half-open
// `box` (l, t, r, b), that is those with
//   (2x+1-(l+r))^2 * (b-t)^2 + (2y+1-(t+b))^2 * (r-l)^2 <= (r-l)^2 * (b-t)^2.
// They always lie inside the box; an empty box has none. Exact in 64-bit integers for
// boxes up to 46340 pixels a side.
RowSpan EllipseRowSpan(const Rect& box, int y);

// Draws on a Bitmap with the conventions of the Windows GDI wherever a result depends
// on them, so that layouts measured there come out the same:
// - rectangles are half-open: the right column and bottom row are outside;
// - a line does not draw its end point;
// - an ellipse's bounding box is half-open too, and a pen wider than one pixel is
//   centred on the one-pixel outline;
// - an elliptic clip region clips every later drawing until it is removed;
// - a stretch copy that enlarges repeats each source pixel into a block.
// Coordinates are relative to the canvas's origin; nothing is drawn outside its clip
// rectangle, nor outside its clip ellipse while one is set.
class Canvas {
  public:
    explicit Canvas(Bitmap& target, TextEngine* text = nullptr);

    // A canvas for a part of this one: the origin moves to `area`'s top-left, and the
    // clip shrinks to `area` (both in this canvas's coordinates). A clip ellipse set on
    // this canvas goes on clipping the child.
    Canvas region(const Rect& area) const;

    Bitmap& bitmap() { return *target_; }
    Point origin() const { return origin_; }
    Rect clipRect() const;  // in this canvas's coordinates
    TextEngine* text() const { return text_; }

    Color pixel(Point p) const;  // black outside the bitmap
    void setPixel(Point p, Color color);

    void fillRect(const Rect& rect, Color color);
    // An outline just inside `rect`, `thickness` pixels deep.
    void frameRect(const Rect& rect, Color color, int thickness = 1);
    // From `from` up to, not including, `to` (Bresenham). A pen of width w > 1 draws a
    // w x w square at each point, its top-left w/2 up and left of the point.
    void line(Point from, Point to, const Pen& pen);
    // The outline with `pen` and, when given, the inside filled with `brush`. With pen
    // width w the outline is every pixel inside `box` inflated by w/2 and not inside
    // `box` deflated by w - w/2, so a width of 1 lies on the box's inside edge and a width
    // of 2 straddles it; the brush fills the pixels inside that deflated box.
    void ellipse(const Rect& box, const Pen& pen, std::optional<Color> brush);
    // The pixels inside the ellipse inscribed in `box`, with no outline.
    void fillEllipse(const Rect& box, Color color);

    // Clips later drawing to the ellipse inscribed in the half-open `box`, until
    // removeClipEllipse.
    void setClipEllipse(const Rect& box);
    void removeClipEllipse();

    // Copies `sourceArea` of `source` onto `destination`, scaled. Enlarging repeats each
    // source pixel into a block; the destination pixel at offset d takes the source
    // pixel at offset floor(d * source size / destination size). Parts of `sourceArea`
    // beyond the source bitmap show `outside`. `source` may be this canvas's own bitmap
    // (it is then read from a copy).
    void stretchCopy(const Bitmap& source, const Rect& sourceArea, const Rect& destination,
                     Color outside);
    // Copies `sourceArea` of `source` unscaled, with its top-left at `to`. Where
    // `sourceArea` lies beyond the source bitmap the canvas is left as it is. Overlapping
    // copies within one bitmap come out as if read before written.
    void copy(const Bitmap& source, const Rect& sourceArea, Point to);

    // Text through the canvas's engine; does nothing without one. Under a clip ellipse
    // the text is drawn on a scratch copy of the ellipse's box and only the pixels
    // inside the ellipse are copied back.
    void drawText(FontHandle font, std::string_view utf8, Point origin, Color color,
                  TextDirection direction = TextDirection::Horizontal);

  private:
    // Device coordinates are the bitmap's.
    Point toDevice(Point p) const { return {p.x + origin_.x, p.y + origin_.y}; }
    Rect toDevice(const Rect& r) const { return r.offset(origin_.x, origin_.y); }
    Rect drawable() const;  // the clip rect, shrunk to the clip ellipse's box
    RowSpan visibleSpan(
        int y) const;  // the columns of row y that clip rect and ellipse let through
    bool visible(int x, int y) const;      // device coordinates: inside clip rect and ellipse
    void plot(int x, int y, Pixel pixel);  // device coordinates, checked against the clip
    void fillRow(int y, RowSpan columns, Pixel pixel);  // device coordinates, clipped
    void fillDevice(const Rect& area, Pixel pixel);     // device coordinates, clipped

    Bitmap* target_;
    TextEngine* text_;
    Point origin_;  // where this canvas's (0, 0) lies on the bitmap
    Rect clip_;     // in bitmap coordinates, inside the bitmap
    struct ClipEllipse {
        Rect box;  // in bitmap coordinates
        // The ellipse's span on each row from `firstRow` on, worked out once when the
        // clip is set: rows outside this range lie outside the clip rect as well.
        int firstRow = 0;
        std::vector<RowSpan> rows;
    };
    std::optional<ClipEllipse> clipEllipse_;
};

}  // namespace huevista
