#pragma once

#include "toolkit/control.h"

namespace huevista {

// A flat frame two pixels deep: a light outer line and a coloured band inside it.
class Frame : public Control {
  public:
    Frame(Form& form, std::string name, const Rect& bounds, Color bandColor);

    Color outerColor() const { return outerColor_; }
    Color bandColor() const { return bandColor_; }

    void paint(Canvas& canvas) override;

  private:
    Color outerColor_;
    Color bandColor_;
};

}  // namespace huevista
