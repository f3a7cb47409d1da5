/*
 * Draws two nested rings along the control's edge, each as thick as the scale's line width, and
 * leaves the interior unpainted.
 */
#include "toolkit/frame.h"

#include "toolkit/canvas.h"

namespace huevista {
namespace {

// The button-shadow grey, halfway to white.
constexpr Color kLightenedShadow =
    MakeColor((RedOf(colors::kButtonShadow) + 255) / 2, (GreenOf(colors::kButtonShadow) + 255) / 2,
              (BlueOf(colors::kButtonShadow) + 255) / 2);

}  // namespace

Frame::Frame(Form& form, std::string name, const Rect& bounds, Color bandColor)
    : Control(form, std::move(name), bounds),
      outerColor_(kLightenedShadow),
      bandColor_(bandColor) {}

void Frame::paint(Canvas& canvas) {
    const int line = scale().line();
    const Rect all{0, 0, width(), height()};
    canvas.frameRect(all, outerColor_, line);
    // At 192 dpi line is 2, so the band's rectangle lies two pixels inside the outer one.
    canvas.frameRect(all.inflated(-line, -line), bandColor_, line);
}

}  // namespace huevista
