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
    canvas.fillRect({1, 1, width() - 1, height() - 1}, brushColor_);
    canvas.frameRect({0, 0, width(), height()}, penColor_);
}

}  // namespace huevista
