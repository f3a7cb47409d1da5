#pragma once

#include <functional>

#include "toolkit/control.h"

namespace huevista {

// A horizontal slider over a range of whole positions, with a tick mark per position and
// a thumb that points down at the ticks.
class TrackBar : public Control {
  public:
    TrackBar(Form& form, std::string name, const Rect& bounds, int minimum, int maximum);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    // Moves the thumb; onChange runs when the position changes.
    void setPosition(int position);
    int trackOffset() const { return trackOffset_; }
    void setTrackOffset(int offset);
    int trackWidth() const { return trackWidth_; }
    void setTrackWidth(int width);
    // The x coordinate of a position's tick, in the control's coordinates.
    int tickX(int position) const;
    std::function<void(Control& sender)> onChange;

    bool ownsInput() const override { return true; }
    bool canFocus() const override { return true; }
    void mouseDown(Point at, MouseButton button) override;
    void mouseMove(Point at) override;
    void mouseUp(Point at, MouseButton button) override;
    bool keyDown(const Event& event) override;
    void paint(Canvas& canvas) override;

  private:
    int positionAt(int x) const;
    void paintThumb(Canvas& canvas) const;

    int minimum_;
    int maximum_;
    int position_;
    int trackOffset_ = 10;
    int trackWidth_ = 4;
    bool dragging_ = false;
};

}  // namespace huevista
