/*
 * Declares a control whose outline colour is fixed at construction, while its fill colour can
 * change later and then asks for a repaint.
 */
#pragma once

#include "toolkit/control.h"

namespace huevista {

// A filled rectangle with a one-pixel outline.
class Shape : public Control {
  public:
    Shape(Form& form, std::string name, const Rect& bounds, Color penColor, Color brushColor);

    Color penColor() const { return penColor_; }
    Color brushColor() const { return brushColor_; }
    void setBrushColor(Color color);

    void paint(Canvas& canvas) override;

  private:
    Color penColor_;
    Color brushColor_;
};

}  // namespace huevista
