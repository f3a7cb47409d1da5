#pragma once

#include <string>

#include "toolkit/control.h"

namespace huevista {

// A line of text drawn on the form's surface, from the control's top-left corner.
class Label : public Control {
  public:
    Label(Form& form, std::string name, const Rect& bounds, std::string caption);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);

    void paint(Canvas& canvas) override;

  private:
    std::string caption_;
    Color textColor_ = colors::kWindowText;
};

}  // namespace huevista
