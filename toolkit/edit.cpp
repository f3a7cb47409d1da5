/*
 * Shows one line of text that is selected whole or not at all. selectAll and Ctrl+A select it, a
 * press or a new text ends the selection, and Ctrl+C hands the text to the platform's clipboard.
 * These changes only invalidate the field, and paint later draws it from the state it then finds.
 */
#include "toolkit/edit.h"

#include "toolkit/canvas.h"
#include "toolkit/form.h"

namespace huevista {
namespace {

constexpr int kTextMargin = 3;  // frame and inner margin before the first character

}  // namespace

Edit::Edit(Form& form, std::string name, const Rect& bounds)
    : Control(form, std::move(name), bounds) {}

void Edit::setText(std::string text) {
    if (text == text_ && !selected_) return;
    text_ = std::move(text);
    selected_ = false;
    invalidate();
}

void Edit::selectAll() {
    selected_ = !text_.empty();
    invalidate();
}

bool Edit::copySelection() {
    if (!selected_) return false;
    return form().platform().setClipboardText(text_);
}

// A press puts the caret in the text, which ends a selection.
void Edit::mouseDown(Point, MouseButton) {
    if (selected_) {
        selected_ = false;
        invalidate();
    }
}

// True uses the key up, so the form does not try it as an access key. Alt with a letter, and keys
// such as Tab, return false and go on to the form.
bool Edit::keyDown(const Event& event) {
    if (event.key != Key::Character) return false;
    if ((event.modifiers & kControl) != 0) {
        if (event.character == 'c') copySelection();
        if (event.character == 'a') selectAll();
        return true;
    }
    return (event.modifiers & kAlt) == 0;  // typing goes nowhere in a read-only field
}

void Edit::paint(Canvas& canvas) {
    const Rect all{0, 0, width(), height()};
    const int frame = scale().line();
    canvas.fillRect(all, currentColor());
    canvas.frameRect(all, frameColor_, frame);
    if (text_.empty()) return;
    TextEngine& engine = form().platform().text();
    const Size line = engine.measure(fontHandle(), text_);
    const Point origin{scale().px(kTextMargin), (height() - line.height) / 2};
    Color textColor = enabled() ? colors::kWindowText : colors::kGrayText;
    // Losing the focus hides the highlight but keeps selected_, so it shows again when the focus
    // returns.
    if (selected_ && focused()) {
        canvas.fillRect(Rect::FromSize(origin, line), kSelectionColor);
        textColor = colors::kWhite;
    }
    // Drawing in a region inside the frame keeps long text off the frame. With a frame of 1, an x
    // of 3 becomes 2 in the region, which is the same pixel.
    Canvas inside = canvas.region(all.inflated(-frame, -frame));
    inside.drawText(fontHandle(), text_, {origin.x - frame, origin.y - frame}, textColor);
}

}  // namespace huevista
