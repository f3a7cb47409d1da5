/*
 * Draws a stored caption in a stored colour; both setters ask for a repaint even when the value is
 * unchanged.
 */
#include "toolkit/label.h"

#include "toolkit/canvas.h"

namespace huevista {

Label::Label(Form& form, std::string name, const Rect& bounds, std::string caption)
    : Control(form, std::move(name), bounds), caption_(std::move(caption)) {}

void Label::setCaption(std::string caption) {
    caption_ = std::move(caption);
    invalidate();
}

void Label::setTextColor(Color color) {
    textColor_ = color;
    invalidate();
}

void Label::paint(Canvas& canvas) {
    // Disabling leaves textColor_ untouched, so it returns on enabling.
    canvas.drawText(fontHandle(), caption_, {0, 0}, enabled() ? textColor_ : colors::kGrayText);
}

}  // namespace huevista
