#pragma once

#include <string>

#include "toolkit/button.h"
#include "toolkit/control.h"

namespace huevista {

// A box that a click checks or clears, with its caption beside it.
class CheckBox : public Control {
  public:
    CheckBox(Form& form, std::string name, const Rect& bounds, std::string caption);

    const std::string& caption() const { return caption_; }
    bool checked() const { return checked_; }
    // Sets the state without raising onClick, as code does.
    void setChecked(bool checked);
    Color frameColor() const { return frameColor_; }
    void setFrameColor(Color color) { frameColor_ = color; }
    Color highlightColor() const { return highlightColor_; }
    void setHighlightColor(Color color) { highlightColor_ = color; }
    Color hotTrackColor() const { return hotTrackColor_; }
    void setHotTrack(Color color, HotTrackStyle style);
    HotTrackStyle hotTrackStyle() const { return hotTrackStyle_; }

    bool ownsInput() const override { return true; }
    bool canFocus() const override { return true; }
    // A click changes the state, then runs onClick.
    void click() override;
    void mouseEnter() override { invalidate(); }
    void mouseLeave() override { invalidate(); }
    bool keyDown(const Event& event) override;
    void paint(Canvas& canvas) override;

  private:
    void paintTick(Canvas& canvas, const Rect& box) const;

    std::string caption_;
    bool checked_ = false;
    Color frameColor_ = colors::kButtonShadow;
    Color highlightColor_ = colors::kWindowText;
    Color hotTrackColor_ = MakeColor(255, 199, 60);
    HotTrackStyle hotTrackStyle_ = HotTrackStyle::Actual;
};

}  // namespace huevista
