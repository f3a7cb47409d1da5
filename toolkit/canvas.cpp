/*
 * Draws shapes, scaled and plain bitmap copies and text on a bitmap, clipped to a rectangle and
 * optionally an ellipse. Public methods take canvas coordinates, convert them once with toDevice
 * and work in bitmap coordinates from there on. Area drawing first cuts its rows to drawable(), a
 * quick bound, and then trims each row with visibleSpan, which knows the exact ellipse. Ellipse
 * outlines, fills and clips share EllipseRowSpan, so their edges agree to the pixel. Pixel writes
 * rely on the clip rectangle staying inside the bitmap.
 */
#include "toolkit/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace huevista {
namespace {

// Spans that do not meet give an end before the begin, which empty() counts as empty: [0, 2) and
// [5, 9) give {5, 2}. Test for that before using the difference as a count.
RowSpan Intersect(RowSpan a, RowSpan b) {
    return {std::max(a.begin, b.begin), std::min(a.end, b.end)};
}

std::int64_t FloorSqrt(std::int64_t n) {
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    // The double square root can be one off for large n.
    while (root > 0 && root * root > n)
        --root;
    // The estimate can also be too low, so the root is corrected upwards as well.
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return root;
}

// floor(n * numerator / denominator) for n = first, first + 1, ..., without a division
// per step.
class ScaledSteps {
  public:
    // `first` and `numerator` must not be negative and `denominator` must be positive, or the
    // remainder would not start within [0, denominator). Scaling 3 to 7 from 0 yields 0, 0, 0, 1,
    // 1, 2, 2.
    ScaledSteps(std::int64_t first, std::int64_t numerator, std::int64_t denominator)
        : quotient_(first * numerator / denominator),
          remainder_(first * numerator % denominator),
          stepQuotient_(numerator / denominator),
          stepRemainder_(numerator % denominator),
          denominator_(denominator) {}
    int value() const { return static_cast<int>(quotient_); }
    void next() {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        // One carry is enough: the remainder and its step are both below the denominator, so their
        // sum is below twice that.
        if (remainder_ >= denominator_) {
            remainder_ -= denominator_;
            ++quotient_;
        }
    }

  private:
    std::int64_t quotient_;
    std::int64_t remainder_;
    std::int64_t stepQuotient_;
    std::int64_t stepRemainder_;
    std::int64_t denominator_;
};

// memmove rather than memcpy, because copy() may shift a row sideways within one bitmap, where
// source and target overlap.
void CopyPixels(Pixel* to, const Pixel* from, int count) {
    std::memmove(to, from, static_cast<std::size_t>(count) * sizeof(Pixel));
}

}  // namespace

// For the box (0, 0, 4, 4), row 0 has dy = -3 and limit 7; the root 2 drops to 1 for parity and
// gives [1, 3). Row 1 has limit 15 and root 3 and gives [0, 4). Rejecting rows outside the box
// also keeps |dy| below h, so the root is never taken of a negative number.
RowSpan EllipseRowSpan(const Rect& box, int y) {
    if (box.empty() || y < box.top || y >= box.bottom) return {};
    const std::int64_t w = box.width();
    const std::int64_t h = box.height();
    const std::int64_t sumX = std::int64_t{box.left} + box.right;
    const std::int64_t dy = 2 * std::int64_t{y} + 1 - (std::int64_t{box.top} + box.bottom);
    // With u = 2x+1-(l+r) the test reads u^2 * h^2 <= w^2 * (h^2 - dy^2); u^2 is an
    // integer, so it may be compared with the floor of the quotient.
    const std::int64_t limit = w * w * (h * h - dy * dy) / (h * h);
    std::int64_t reach = FloorSqrt(limit);
    // u has the parity of l+r+1 for every x.
    if (((reach + sumX + 1) & 1) != 0) --reach;
    // A narrow box can have rows that cover no pixel centre: 2 wide and 10 high, its top row has
    // limit 0, and parity takes the reach to -1.
    if (reach < 0) return {};
    // Both bounds are exact halves: sumX - 1 - reach is even.
    return {static_cast<int>((sumX - 1 - reach) / 2), static_cast<int>((sumX - 1 + reach) / 2 + 1)};
}

// The clip starts as the whole bitmap and region() can only shrink it. The row writers depend on
// this, as they do no bounds check of their own.
Canvas::Canvas(Bitmap& target, TextEngine* text)
    : target_(&target), text_(text), origin_{}, clip_(target.bounds()) {}

// The child draws on the same bitmap but has its own copy of the clip state, so setting or
// removing a clip ellipse on it leaves this canvas alone. The copied ellipse stays valid because
// it is kept in bitmap coordinates.
Canvas Canvas::region(const Rect& area) const {
    Canvas child = *this;
    child.origin_ = toDevice(area.topLeft());
    child.clip_ = toDevice(area).intersected(clip_);
    return child;
}

Rect Canvas::clipRect() const {
    return clip_.offset(-origin_.x, -origin_.y);
}

Rect Canvas::drawable() const {
    return clipEllipse_ ? clip_.intersected(clipEllipse_->box) : clip_;
}

RowSpan Canvas::visibleSpan(int y) const {
    if (y < clip_.top || y >= clip_.bottom) return {};
    const RowSpan columns{clip_.left, clip_.right};
    if (!clipEllipse_) return columns;
    // For a row above firstRow the cast wraps to a huge value; the test below turns such rows away
    // before the index is used.
    const auto index = static_cast<std::size_t>(y - clipEllipse_->firstRow);
    if (y < clipEllipse_->firstRow || index >= clipEllipse_->rows.size()) return {};
    return Intersect(columns, clipEllipse_->rows[index]);
}

bool Canvas::visible(int x, int y) const {
    const RowSpan span = visibleSpan(y);
    return x >= span.begin && x < span.end;
}

void Canvas::plot(int x, int y, Pixel pixel) {
    if (visible(x, y)) target_->setPixel(x, y, pixel);
}

void Canvas::fillRow(int y, RowSpan columns, Pixel pixel) {
    const RowSpan span = Intersect(visibleSpan(y), columns);
    // The empty test comes before row(y), so no row pointer is formed for a row outside the clip.
    if (!span.empty()) std::fill_n(target_->row(y) + span.begin, span.end - span.begin, pixel);
}

void Canvas::fillDevice(const Rect& area, Pixel pixel) {
    const Rect rows = area.intersected(drawable());
    for (int y = rows.top; y < rows.bottom; ++y)
        fillRow(y, {rows.left, rows.right}, pixel);
}

// Reading is limited by the bitmap, not by the clip: pixels that drawing cannot reach can still be
// read.
Color Canvas::pixel(Point p) const {
    const Point at = toDevice(p);
    if (!target_->bounds().contains(at)) return colors::kBlack;
    return ToColor(target_->pixel(at.x, at.y));
}

void Canvas::setPixel(Point p, Color color) {
    const Point at = toDevice(p);
    plot(at.x, at.y, ToPixel(color));
}

void Canvas::fillRect(const Rect& rect, Color color) {
    fillDevice(toDevice(rect), ToPixel(color));
}

void Canvas::frameRect(const Rect& rect, Color color, int thickness) {
    // Without this a rectangle of zero width would still get its left and right strips, each t
    // pixels wide.
    if (rect.empty()) return;
    const Rect r = toDevice(rect);
    const Pixel pixel = ToPixel(color);
    const int t = std::max(1, thickness);
    fillDevice({r.left, r.top, r.right, r.top + t}, pixel);
    fillDevice({r.left, r.bottom - t, r.right, r.bottom}, pixel);
    fillDevice({r.left, r.top, r.left + t, r.bottom}, pixel);
    fillDevice({r.right - t, r.top, r.right, r.bottom}, pixel);
}

void Canvas::line(Point from, Point to, const Pen& pen) {
    const Point start = toDevice(from);
    const Point end = toDevice(to);
    const Pixel pixel = ToPixel(pen.color);
    const int width = std::max(pen.width, 1);
    const int half = width / 2;

    const int dx = std::abs(end.x - start.x);
    const int dy = -std::abs(end.y - start.y);
    const int stepX = start.x < end.x ? 1 : -1;
    const int stepY = start.y < end.y ? 1 : -1;
    int error = dx + dy;
    // Stops before drawing `end`, so a line of zero length draws nothing. From (0, 0) to (3, 1)
    // the error starts at 2 and the points are (0, 0), (1, 0) and (2, 1).
    for (Point p = start; p != end;) {
        if (width == 1) {
            plot(p.x, p.y, pixel);
        } else {
            fillDevice(Rect::FromSize({p.x - half, p.y - half}, {width, width}), pixel);
        }
        // Both tests use the error from before either step, so one pass can move in x and y
        // together, as a diagonal needs.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            p.y += stepY;
        }
    }
}

void Canvas::ellipse(const Rect& box, const Pen& pen, std::optional<Color> brush) {
    const int width = std::max(pen.width, 1);
    const Rect device = toDevice(box);
    // The two insets add up to the pen width, with the odd pixel going inwards: width 3 reaches 1
    // out and 2 in.
    const Rect outer = device.inflated(width / 2, width / 2);
    const Rect inner = device.inflated(-(width - width / 2), -(width - width / 2));
    const Pixel penPixel = ToPixel(pen.color);
    const Pixel brushPixel = brush ? ToPixel(*brush) : 0;

    const Rect rows = outer.intersected(drawable());
    for (int y = rows.top; y < rows.bottom; ++y) {
        const RowSpan ring = EllipseRowSpan(outer, y);
        const RowSpan hole = EllipseRowSpan(inner, y);
        // Rows above and below the inner ellipse are pen all the way across. So is every row when
        // the pen is too thick for the box to leave an inside.
        if (hole.empty()) {
            fillRow(y, ring, penPixel);
            continue;
        }
        fillRow(y, {ring.begin, hole.begin}, penPixel);
        fillRow(y, {hole.end, ring.end}, penPixel);
        if (brush) fillRow(y, hole, brushPixel);
    }
}

void Canvas::fillEllipse(const Rect& box, Color color) {
    const Rect device = toDevice(box);
    const Pixel pixel = ToPixel(color);
    const Rect rows = device.intersected(drawable());
    for (int y = rows.top; y < rows.bottom; ++y)
        fillRow(y, EllipseRowSpan(device, y), pixel);
}

// Replaces an earlier clip ellipse, including one inherited through region(), rather than
// intersecting with it. A box that misses the clip rectangle leaves nothing visible.
void Canvas::setClipEllipse(const Rect& box) {
    ClipEllipse clip;
    clip.box = toDevice(box);
    const Rect rows = clip.box.intersected(clip_);
    clip.firstRow = rows.top;
    for (int y = rows.top; y < rows.bottom; ++y)
        clip.rows.push_back(EllipseRowSpan(clip.box, y));
    clipEllipse_ = std::move(clip);
}

void Canvas::removeClipEllipse() {
    clipEllipse_.reset();
}

void Canvas::stretchCopy(const Bitmap& source, const Rect& sourceArea, const Rect& destination,
                         Color outside) {
    if (sourceArea.empty() || destination.empty()) return;
    // Reading and writing the same pixels would feed already scaled ones back in. The copy is a
    // different bitmap, so the call below does not come here again.
    if (&source == target_) {
        const Bitmap snapshot = source.clone();
        stretchCopy(snapshot, sourceArea, destination, outside);
        return;
    }
    const Rect dest = toDevice(destination);
    const Rect drawn = dest.intersected(drawable());
    if (drawn.empty()) return;
    const Pixel outsidePixel = ToPixel(outside);

    // The source column of every drawn column. The map only grows, so the columns that
    // fall inside the source bitmap are one run [validBegin, validEnd).
    const auto width = static_cast<std::size_t>(drawn.width());
    std::vector<int> columns(width);
    ScaledSteps columnSteps(drawn.left - dest.left, sourceArea.width(), destination.width());
    std::size_t validBegin = 0, validEnd = 0;
    for (std::size_t i = 0; i < width; ++i, columnSteps.next()) {
        columns[i] = sourceArea.left + columnSteps.value();
        // As the columns only grow, these counts are also the run's bounds. Columns -1, -1, 0, 0,
        // 1, 1 from a source one pixel wide give validBegin 2 and validEnd 4.
        if (columns[i] < 0) ++validBegin;
        if (columns[i] < source.width()) ++validEnd;
    }

    // Each source row is widened into `line` once, only as far as the clip needs it;
    // every destination row it covers is then a plain copy from `line`.
    std::vector<Pixel> line(width);
    // Brings [begin, end) of `line` up to date. The clamps keep begin <= first <= last <= end even
    // when the valid run lies wholly outside the range.
    const auto widen = [&](const Pixel* from, std::size_t begin, std::size_t end) {
        if (!from) {
            std::fill(line.begin() + begin, line.begin() + end, outsidePixel);
            return;
        }
        const std::size_t first = std::clamp(validBegin, begin, end);
        const std::size_t last = std::clamp(validEnd, first, end);
        std::fill(line.begin() + begin, line.begin() + first, outsidePixel);
        for (std::size_t i = first; i < last; ++i)
            line[i] = from[columns[i]];
        std::fill(line.begin() + last, line.begin() + end, outsidePixel);
    };
    ScaledSteps rowSteps(drawn.top - dest.top, sourceArea.height(), destination.height());
    int lineRow = INT_MIN;
    const Pixel* lineSource = nullptr;
    std::size_t widenedBegin = 0, widenedEnd = 0;  // the part of `line` that is up to date
    // The source row advances in the loop header, so rows skipped by `continue` still count.
    for (int y = drawn.top; y < drawn.bottom; ++y, rowSteps.next()) {
        const RowSpan span = Intersect(visibleSpan(y), {drawn.left, drawn.right});
        if (span.empty()) continue;
        const auto needBegin = static_cast<std::size_t>(span.begin - drawn.left);
        const auto needEnd = static_cast<std::size_t>(span.end - drawn.left);
        const int sourceRow = sourceArea.top + rowSteps.value();
        if (sourceRow != lineRow) {
            lineRow = sourceRow;
            lineSource =
                sourceRow >= 0 && sourceRow < source.height() ? source.row(sourceRow) : nullptr;
            // An empty run placed at needBegin makes the first test below fail and the second
            // widen exactly what this row needs.
            widenedBegin = widenedEnd = needBegin;
        }
        // Only the missing ends are widened: after [3, 5), a row needing [1, 7) adds [1, 3) and
        // [5, 7). Spans of one ellipse share a centre and are nested, so the finished part stays
        // one run without gaps.
        if (needBegin < widenedBegin) widen(lineSource, needBegin, widenedBegin);
        if (needEnd > widenedEnd) widen(lineSource, std::max(widenedEnd, needBegin), needEnd);
        widenedBegin = std::min(widenedBegin, needBegin);
        widenedEnd = std::max(widenedEnd, needEnd);
        CopyPixels(target_->row(y) + span.begin, line.data() + needBegin,
                   static_cast<int>(needEnd - needBegin));
    }
}

// Cutting the source area to its bitmap does not move what remains: each pixel keeps the same
// shift, so a source area starting at column -2 leaves the first two target columns untouched.
void Canvas::copy(const Bitmap& source, const Rect& sourceArea, Point to) {
    const Point at = toDevice(to);
    const int shiftX = at.x - sourceArea.left;  // from source to bitmap coordinates
    const int shiftY = at.y - sourceArea.top;
    const Rect drawn =
        sourceArea.intersected(source.bounds()).offset(shiftX, shiftY).intersected(drawable());
    if (drawn.empty()) return;

    // Within one bitmap, moving down must copy the bottom rows first.
    const bool bottomUp = &source == target_ && shiftY > 0;
    for (int i = 0; i < drawn.height(); ++i) {
        // With shiftY 2, row 5 reads row 3 and must do so before row 3 is overwritten. Moving up
        // needs the opposite order, and with shiftY 0 the overlap lies within a row, which
        // CopyPixels handles.
        const int y = bottomUp ? drawn.bottom - 1 - i : drawn.top + i;
        const RowSpan span = Intersect(visibleSpan(y), {drawn.left, drawn.right});
        if (span.empty()) continue;
        CopyPixels(target_->row(y) + span.begin, source.row(y - shiftY) + (span.begin - shiftX),
                   span.end - span.begin);
    }
}

void Canvas::drawText(FontHandle font, std::string_view utf8, Point origin, Color color,
                      TextDirection direction) {
    if (!text_) return;
    const Point at = toDevice(origin);
    const Pixel pixel = ToPixel(color);
    if (!clipEllipse_) {
        text_->draw(*target_, clip_, font, utf8, at, pixel, direction);
        return;
    }
    // The engine knows only rectangles: draw on a copy of what can show and take back
    // the pixels inside the ellipse.
    const Rect area = drawable();
    if (area.empty()) return;
    Bitmap scratch(area.width(), area.height());
    // The scratch starts with the present pixels because whole spans are copied back, including
    // those the text did not touch.
    for (int y = area.top; y < area.bottom; ++y)
        CopyPixels(scratch.row(y - area.top), target_->row(y) + area.left, area.width());
    text_->draw(scratch, scratch.bounds(), font, utf8, {at.x - area.left, at.y - area.top}, pixel,
                direction);
    for (int y = area.top; y < area.bottom; ++y) {
        const RowSpan span = Intersect(visibleSpan(y), {area.left, area.right});
        if (span.empty()) continue;
        CopyPixels(target_->row(y) + span.begin,
                   scratch.row(y - area.top) + (span.begin - area.left), span.end - span.begin);
    }
}

}  // namespace huevista
