#pragma once

#include <string>

#include "toolkit/control.h"

namespace huevista {

// How a hot-tracking control shows the pointer over it: with its hot-track colour, or
// with the complementary hue of that colour.
enum class HotTrackStyle { Actual, Complement };

// The colour of the opposite hue with the same lightness and saturation.
Color ComplementColor(Color color);

// A push button with a flat face, a frame in its highlight colour while it has the
// focus and one in its hot-track colour while the pointer is over it.
class Button : public Control {
  public:
    Button(Form& form, std::string name, const Rect& bounds, std::string caption);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    Color highlightColor() const { return highlightColor_; }
    void setHighlightColor(Color color) { highlightColor_ = color; }
    Color hotTrackColor() const { return hotTrackColor_; }
    void setHotTrack(Color color, HotTrackStyle style);
    HotTrackStyle hotTrackStyle() const { return hotTrackStyle_; }
    // The frame colour the pointer brings: the hot-track colour or its complement.
    Color hotTrackFrameColor() const;
    bool pressed() const { return pressed_; }

    bool ownsInput() const override { return true; }
    bool canFocus() const override { return true; }
    char32_t accessKey() const override { return access_.accessKey; }
    void mouseDown(Point at, MouseButton button) override;
    void mouseMove(Point at) override;
    void mouseUp(Point at, MouseButton button) override;
    void mouseEnter() override { invalidate(); }
    void mouseLeave() override { invalidate(); }
    bool keyDown(const Event& event) override;
    void paint(Canvas& canvas) override;

  protected:
    // The face, frames and pressed state; a derived button draws its content over it.
    void paintFace(Canvas& canvas) const;
    virtual void paintContent(Canvas& canvas);
    // How far the content moves down and right while the button is held down.
    int pressShift() const;

  private:
    std::string caption_;
    Caption access_;
    Color color_ = colors::kButtonFace;
    Color highlightColor_ = MakeColor(0, 120, 215);
    Color hotTrackColor_ = MakeColor(255, 199, 60);
    HotTrackStyle hotTrackStyle_ = HotTrackStyle::Actual;
    bool pressed_ = false;
    bool mouseHeld_ = false;
};

}  // namespace huevista
