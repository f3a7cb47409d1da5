#include "toolkit/rotated_label.h"

#include "toolkit/canvas.h"
#include "toolkit/form.h"

namespace huevista {
namespace {

constexpr int kShadowDepth = 1;
constexpr int kBottomMargin = 4;

}  // namespace

RotatedLabel::RotatedLabel(Form& form, std::string name, const Rect& bounds, std::string caption,
                           Color background)
    : Control(form, std::move(name), bounds),
      caption_(std::move(caption)),
      background_(background) {}

// The text's box is as wide as a line is high and as tall as the text is long; it is
// centred across the strip and stands on its bottom margin.
void RotatedLabel::paint(Canvas& canvas) {
    canvas.fillRect({0, 0, width(), height()}, background_);
    const Size line = form().platform().text().measure(fontHandle(), caption_);
    const Point origin{(width() - line.height) / 2,
                       height() - scale().px(kBottomMargin) - line.width};
    const int shadow = kShadowDepth * scale().line();
    canvas.drawText(fontHandle(), caption_, {origin.x + shadow, origin.y + shadow}, shadowColor_,
                    TextDirection::Upward);
    canvas.drawText(fontHandle(), caption_, origin, textColor_, TextDirection::Upward);
}

}  // namespace huevista
