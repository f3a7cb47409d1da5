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

void CheckBox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    invalidate();
}

void CheckBox::setHotTrack(Color color, HotTrackStyle style) {
    hotTrackColor_ = color;
    hotTrackStyle_ = style;
}

void CheckBox::click() {
    setChecked(!checked_);
    Control::click();
}

bool CheckBox::keyDown(const Event& event) {
    if (event.key != Key::Space) return false;
    click();
    return true;
}

void CheckBox::paint(Canvas& canvas) {
    const Rect box = Rect::FromSize({0, (height() - kBoxSize) / 2}, {kBoxSize, kBoxSize});
    canvas.fillRect(box, colors::kWindow);
    const bool hot = hovered() && enabled();
    const Color hotColor = hotTrackStyle_ == HotTrackStyle::Complement
                               ? ComplementColor(hotTrackColor_)
                               : hotTrackColor_;
    canvas.frameRect(box, hot ? hotColor : frameColor_);
    if (hot) canvas.frameRect(box.inflated(-1, -1), hotColor);
    if (checked_) {
        // A tick: down from the left, then up to the right, two pixels thick.
        const Color mark = enabled() ? highlightColor_ : colors::kGrayText;
        const int left = box.left + 3, top = box.top + 3;
        for (int i = 0; i < 2; ++i) {
            canvas.line({left, top + 3 + i}, {left + 3, top + 6 + i}, {mark, 1});
            canvas.line({left + 2, top + 6 + i}, {left + 8, top + i}, {mark, 1});
        }
    }
    TextEngine& engine = form().platform().text();
    const Size line = engine.measure(fontHandle(), caption_);
    const Point origin{kBoxSize + kCaptionGap, (height() - line.height) / 2};
    canvas.drawText(fontHandle(), caption_, origin,
                    enabled() ? colors::kWindowText : colors::kGrayText);
    if (focused()) {
        const Rect around = Rect::FromSize(origin, line).inflated(1, 0);
        for (int x = around.left; x < around.right; x += 2) {
            canvas.setPixel({x, around.top}, colors::kWindowText);
            canvas.setPixel({x, around.bottom - 1}, colors::kWindowText);
        }
    }
}

}  // namespace huevista
