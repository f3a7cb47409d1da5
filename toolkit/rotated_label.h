#pragma once

#include <string>

#include "toolkit/control.h"

namespace huevista {

// A label turned 90 degrees so that it reads upwards, on a background of its own, with
// its text shadowed. The first character sits at the bottom.
class RotatedLabel : public Control {
  public:
    RotatedLabel(Form& form, std::string name, const Rect& bounds, std::string caption,
                 Color background);

    const std::string& caption() const { return caption_; }
    Color background() const { return background_; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color color) { shadowColor_ = color; }
    int angle() const { return 90; }

    void paint(Canvas& canvas) override;

  private:
    std::string caption_;
    Color background_;
    Color textColor_ = colors::kWhite;
    Color shadowColor_ = colors::kBlack;
};

}  // namespace huevista
