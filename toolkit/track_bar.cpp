/*
 * Draws a horizontal slider and turns mouse and keyboard input into whole positions. Presses,
 * drags and keys end in setPosition, which clamps, repaints and runs onChange. tickX maps a
 * position to an x coordinate and positionAt searches the ticks for the reverse; painting uses
 * tickX too, so thumb, ticks and mouse agree on where a position lies.
 */
#include "toolkit/track_bar.h"

#include <algorithm>

#include "toolkit/canvas.h"

namespace huevista {
namespace {

constexpr Color kTrackColor = MakeColor(231, 234, 234);
constexpr Color kTrackEdge = MakeColor(176, 176, 176);
constexpr Color kThumbFace = MakeColor(0, 120, 215);
constexpr Color kThumbEdge = MakeColor(0, 84, 153);
constexpr Color kTickColor = MakeColor(96, 96, 96);
constexpr int kThumbHalfWidth = 5;
constexpr int kThumbTop = 2;
constexpr int kThumbBody = 10;  // rows of full width before the point
constexpr int kTrackTop = 7;

}  // namespace

// minimum must not exceed maximum, because std::clamp in setPosition requires its bounds in that
// order.
TrackBar::TrackBar(Form& form, std::string name, const Rect& bounds, int minimum, int maximum)
    : Control(form, std::move(name), bounds),
      minimum_(minimum),
      maximum_(maximum),
      position_(minimum) {
    setTabStop(true);
}

void TrackBar::setPosition(int position) {
    position = std::clamp(position, minimum_, maximum_);
    if (position == position_) return;
    position_ = position;
    invalidate();
    // Runs last, so the handler already reads the new position; the early return above keeps it
    // quiet while a drag stays nearest the same tick.
    if (onChange) onChange(*this);
}

// The offset is kept unscaled; tickX and paint each pass it through the scale when they use it.
void TrackBar::setTrackOffset(int offset) {
    trackOffset_ = offset;
    invalidate();
}

void TrackBar::setTrackWidth(int width) {
    trackWidth_ = width;
    invalidate();
}

int TrackBar::tickX(int position) const {
    const int offset = scale().px(trackOffset_);
    const int span = width() - 2 * offset - 1;
    // A range of one position would divide by zero below, so its tick sits at the offset.
    if (maximum_ == minimum_) return offset;
    // Multiplying before dividing keeps the fraction: for range 1 to 5, width 113 and offset 10,
    // unscaled, span is 92 and position 2 lands on 10 + 1 * 92 / 4 = 33.
    return offset + (position - minimum_) * span / (maximum_ - minimum_);
}

// The position whose tick is nearest to x.
int TrackBar::positionAt(int x) const {
    int best = minimum_;
    for (int p = minimum_; p <= maximum_; ++p)
        if (std::abs(tickX(p) - x) < std::abs(tickX(best) - x)) best = p;
    return best;
}

void TrackBar::mouseDown(Point at, MouseButton button) {
    if (button != MouseButton::Left) return;
    dragging_ = true;
    setPosition(positionAt(at.x));
}

void TrackBar::mouseMove(Point at) {
    if (dragging_) setPosition(positionAt(at.x));
}

void TrackBar::mouseUp(Point, MouseButton) {
    dragging_ = false;
}

bool TrackBar::keyDown(const Event& event) {
    switch (event.key) {
        case Key::Left:
        case Key::Down:
            setPosition(position_ - 1);
            return true;
        case Key::Right:
        case Key::Up:
            setPosition(position_ + 1);
            return true;
        case Key::Home:
            setPosition(minimum_);
            return true;
        case Key::End:
            setPosition(maximum_);
            return true;
        case Key::PageUp:
            setPosition(position_ - 1);
            return true;
        case Key::PageDown:
            setPosition(position_ + 1);
            return true;
        default:
            return false;
    }
}

void TrackBar::paint(Canvas& canvas) {
    const Scale& s = scale();
    const int line = s.line();
    const int offset = s.px(trackOffset_);
    const Rect track{offset - s.px(2), s.px(kTrackTop), width() - offset + s.px(2),
                     s.px(kTrackTop + trackWidth_)};
    canvas.fillRect(track, kTrackColor);
    canvas.frameRect(track, kTrackEdge, line);
    const int tickTop = s.px(kThumbTop + kThumbBody + kThumbHalfWidth + 2);
    for (int p = minimum_; p <= maximum_; ++p)
        canvas.fillRect({tickX(p), tickTop, tickX(p) + line, tickTop + s.px(3)}, kTickColor);
    paintThumb(canvas);
}

// The thumb: a body of full width, then a point narrowing to the tick, with an edge
// along its top and sides.
void TrackBar::paintThumb(Canvas& canvas) const {
    const Scale& s = scale();
    const int line = s.line();
    const int centre = tickX(position_);
    const int top = s.px(kThumbTop);
    const int bodyRows = s.px(kThumbBody);
    // Taken as a difference so that body and point together end exactly at the scaled sum, however
    // each part rounds.
    const int pointRows = s.px(kThumbBody + kThumbHalfWidth) - bodyRows;
    const int fullHalf = s.px(kThumbHalfWidth);
    const Color face = enabled() ? kThumbFace : kTrackEdge;
    for (int row = 0; row < bodyRows + pointRows; ++row) {
        // With fullHalf 5 and five point rows the halves run 5, 4, 3, 2, 1. The division is
        // reached only past the body, where the loop bound ensures pointRows is above zero.
        const int half =
            row < bodyRows ? fullHalf : fullHalf - (row - bodyRows) * fullHalf / pointRows;
        const int y = top + row;
        canvas.fillRect({centre - half, y, centre + half + 1, y + 1}, face);
        canvas.fillRect({centre - half, y, centre - half + line, y + 1}, kThumbEdge);
        canvas.fillRect({centre + half + 1 - line, y, centre + half + 1, y + 1}, kThumbEdge);
    }
    canvas.fillRect({centre - fullHalf, top, centre + fullHalf + 1, top + line}, kThumbEdge);
}

}  // namespace huevista
