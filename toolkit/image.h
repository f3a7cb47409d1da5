#pragma once

#include <functional>

#include "toolkit/control.h"

namespace huevista {

// A picture on the form. Without stretching the picture is the control's own drawing
// surface, as large as the control, that code may draw on; with stretching a picture of
// any size is scaled to fill the control.
class Image : public Control {
  public:
    Image(Form& form, std::string name, const Rect& bounds);

    Bitmap& picture() { return made(); }
    const Bitmap& picture() const { return made(); }
    void setPicture(Bitmap picture);
    // The picture `make` makes, made when it is first drawn or asked for: a logo decoded
    // from PNG costs nothing until its window shows.
    void setPictureMaker(std::function<Bitmap()> make);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

    void paint(Canvas& canvas) override;
    void scaleChanged() override { scaled_ = {}; }

  private:
    Bitmap& made() const;

    mutable std::function<Bitmap()> make_;  // the picture still to make, if any
    mutable Bitmap picture_;
    Bitmap scaled_;  // the stretched picture, made when picture or stretch change
    bool stretch_ = false;
};

// Scales a picture to `size`: pixel blocks when enlarging, the average of the covered
// source area when shrinking, so that a reduced logo stays smooth.
Bitmap ScaleBitmap(const Bitmap& source, Size size);

}  // namespace huevista
