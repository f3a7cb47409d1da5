/*
 * Draws a check box with its caption and toggles it on a click or the space bar. Both go through
 * click(), which changes the state by way of setChecked; setChecked alone changes the state
 * without a click. Painting works from left to right at the form's scale: box, frame, tick,
 * caption and focus dots.
 */
#include "toolkit/check_box.h"

#include "toolkit/canvas.h"
#include "toolkit/form.h"

namespace huevista {
namespace {

constexpr int kBoxSize = 13;
constexpr int kCaptionGap = 4;

}  // namespace

CheckBox::CheckBox(Form& form, std::string name, const Rect& bounds, std::string caption)
    : Control(form, std::move(name), bounds), caption_(std::move(caption)) {
    setTabStop(true);
}

// Setting the present value again returns early and causes no repaint.
void CheckBox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    invalidate();
}

void CheckBox::setHotTrack(Color color, HotTrackStyle style) {
    hotTrackColor_ = color;
    hotTrackStyle_ = style;
}

// The state changes first, so whatever Control::click sets off already sees the new value.
void CheckBox::click() {
    setChecked(!checked_);
    Control::click();
}

// Enter is not taken, unlike in Button; false reports the key as unused.
bool CheckBox::keyDown(const Event& event) {
    if (event.key != Key::Space) return false;
    click();
    return true;
}

void CheckBox::paint(Canvas& canvas) {
    const Scale& s = scale();
    const int boxSize = s.px(kBoxSize);
    const int frame = s.line();
    const Rect box = Rect::FromSize({0, (height() - boxSize) / 2}, {boxSize, boxSize});
    canvas.fillRect(box, colors::kWindow);
    const bool hot = hovered() && enabled();
    const Color hotColor = hotTrackStyle_ == HotTrackStyle::Complement
                               ? ComplementColor(hotTrackColor_)
                               : hotTrackColor_;
    canvas.frameRect(box, hot ? hotColor : frameColor_, frame);
    // A second frame just inside the first doubles its thickness while the pointer is over the
    // box.
    if (hot) canvas.frameRect(box.inflated(-frame, -frame), hotColor, frame);
    if (checked_) paintTick(canvas, box);
    TextEngine& engine = form().platform().text();
    // The size serves twice: to centre the caption vertically and to place the focus dots around
    // it.
    const Size line = engine.measure(fontHandle(), caption_);
    const Point origin{boxSize + s.px(kCaptionGap), (height() - line.height) / 2};
    canvas.drawText(fontHandle(), caption_, origin,
                    enabled() ? colors::kWindowText : colors::kGrayText);
    if (focused()) {
        // A dotted line above and below the caption, one dot in two.
        const Rect around = Rect::FromSize(origin, line).inflated(frame, 0);
        for (int x = around.left; x < around.right; x += 2 * frame) {
            canvas.fillRect({x, around.top, x + frame, around.top + frame}, colors::kWindowText);
            canvas.fillRect({x, around.bottom - frame, x + frame, around.bottom},
                            colors::kWindowText);
        }
    }
}

// A tick: down from the left, then up to the right, two pixels thick at 96 dpi.
void CheckBox::paintTick(Canvas& canvas, const Rect& box) const {
    const Scale& s = scale();
    const Color mark = enabled() ? highlightColor_ : colors::kGrayText;
    const auto at = [&](int x, int y) {
        return Point{box.left + s.px(3 + x), box.top + s.px(3 + y)};
    };
    // Repeats the one-pixel strokes one row lower each time, so the thickness grows with the
    // scale.
    for (int i = 0; i < s.px(2); ++i) {
        const auto down = [i](Point p) { return Point{p.x, p.y + i}; };
        canvas.line(down(at(0, 3)), down(at(3, 6)), {mark, 1});
        // A line omits its end point: unscaled, the first stroke stops at (5, 8) within the box,
        // and this one starts right below it at (5, 9), leaving no gap.
        canvas.line(down(at(2, 6)), down(at(8, 0)), {mark, 1});
    }
}

}  // namespace huevista
