/*
 * Keeps a push button's pressed state from mouse input, clicks it from the keyboard and draws it.
 * The mouse handlers only change two flags and ask for a repaint; paint reads the result later,
 * drawing the face first because it covers everything beneath it. setCaption derives the parsed
 * caption that supplies both the access key and the drawn text, so the two stay in step.
 */
#include "toolkit/button.h"

#include <algorithm>

#include "toolkit/canvas.h"
#include "toolkit/form.h"

namespace huevista {
namespace {

constexpr Color kBorderColor = MakeColor(112, 112, 112);
constexpr Color kDefaultBorderColor = MakeColor(0, 0, 0);

// Multiplies before dividing, since 7 / 8 alone is 0 in integers: a channel of 240 becomes 210.
Color Darker(Color c) {
    return MakeColor(RedOf(c) * 7 / 8, GreenOf(c) * 7 / 8, BlueOf(c) * 7 / 8);
}

}  // namespace

Color ComplementColor(Color color) {
    const unsigned r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    // Each channel is mirrored between the largest and the smallest, so no result leaves that
    // range or drops below zero. (255, 199, 60) has the sum 315 and gives (60, 116, 255); a grey
    // comes out unchanged.
    const unsigned sum = std::max({r, g, b}) + std::min({r, g, b});
    return MakeColor(sum - r, sum - g, sum - b);
}

Button::Button(Form& form, std::string name, const Rect& bounds, std::string caption)
    : Control(form, std::move(name), bounds) {
    setTabStop(true);
    setCaption(std::move(caption));
}

void Button::setCaption(std::string caption) {
    caption_ = std::move(caption);
    access_ = ParseCaption(caption_);
    invalidate();
}

void Button::setHotTrack(Color color, HotTrackStyle style) {
    hotTrackColor_ = color;
    hotTrackStyle_ = style;
}

Color Button::hotTrackFrameColor() const {
    return hotTrackStyle_ == HotTrackStyle::Complement ? ComplementColor(hotTrackColor_)
                                                       : hotTrackColor_;
}

void Button::mouseDown(Point, MouseButton button) {
    if (button != MouseButton::Left) return;
    mouseHeld_ = true;
    pressed_ = true;
    invalidate();
}

// mouseHeld_ outlasts a drag off the button while pressed_ follows the pointer, so coming back
// presses it again.
void Button::mouseMove(Point at) {
    if (!mouseHeld_) return;
    const bool inside = Rect{0, 0, width(), height()}.contains(at);
    if (inside != pressed_) {
        pressed_ = inside;
        invalidate();
    }
}

void Button::mouseUp(Point, MouseButton) {
    mouseHeld_ = false;
    pressed_ = false;
    invalidate();
}

bool Button::keyDown(const Event& event) {
    if (event.key != Key::Enter && event.key != Key::Space) return false;
    click();
    return true;
}

void Button::paintFace(Canvas& canvas) const {
    const Rect all{0, 0, width(), height()};
    const int line = scale().line();
    canvas.fillRect(all, pressed_ ? Darker(color_) : color_);
    const bool isDefault = form().defaultButton() == this;
    canvas.frameRect(all, isDefault && enabled() ? kDefaultBorderColor : kBorderColor, line);
    // Hover takes precedence over focus. Both frames start one line in, which leaves the border
    // visible around them.
    if (hovered() && enabled()) {
        canvas.frameRect(all.inflated(-line, -line), hotTrackFrameColor(), 2 * line);
    } else if (focused()) {
        canvas.frameRect(all.inflated(-line, -line), highlightColor_, line);
    }
}

int Button::pressShift() const {
    return pressed_ ? scale().line() : 0;
}

void Button::paintContent(Canvas& canvas) {
    if (access_.text.empty()) return;
    TextEngine& engine = form().platform().text();
    const FontHandle font = fontHandle();
    const Size line = engine.measure(font, access_.text);
    const int shift = pressShift();
    const Point origin{(width() - line.width) / 2 + shift, (height() - line.height) / 2 + shift};
    const Color textColor = enabled() ? colors::kWindowText : colors::kGrayText;
    canvas.drawText(font, access_.text, origin, textColor);
    if (access_.accessIndex == std::string::npos) return;
    // Underline the access key's character.
    const std::string_view text = access_.text;
    // The widths before and through the character give the underline's two ends: 12 and 19 draw a
    // line seven pixels long, starting 12 right of the text's origin.
    const int before = engine.measure(font, text.substr(0, access_.accessIndex)).width;
    const int through = engine.measure(font, text.substr(0, access_.accessIndex + 1)).width;
    const int underline = scale().line();
    const int baseline = origin.y + engine.metrics(font).ascent + underline;
    canvas.fillRect({origin.x + before, baseline, origin.x + through, baseline + underline},
                    textColor);
}

void Button::paint(Canvas& canvas) {
    paintFace(canvas);
    paintContent(canvas);
}

}  // namespace huevista
