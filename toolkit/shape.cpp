/*
 * Paints a rectangle in two steps, the fill and then the outline, at the scale's line width.
 */
#include "toolkit/shape.h"

#include "toolkit/canvas.h"

namespace huevista {

Shape::Shape(Form& form, std::string name, const Rect& bounds, Color penColor, Color brushColor)
    : Control(form, std::move(name), bounds), penColor_(penColor), brushColor_(brushColor) {}

void Shape::setBrushColor(Color color) {
    if (color == brushColor_) return;
    brushColor_ = color;
    invalidate();
}

void Shape::paint(Canvas& canvas) {
    const int line = scale().line();
    const Rect all{0, 0, width(), height()};
    // Inset by the outline's width, 2 pixels at 192 dpi, so the brush stays inside the frame.
    canvas.fillRect(all.inflated(-line, -line), brushColor_);
    canvas.frameRect(all, penColor_, line);
}

}  // namespace huevista
