#pragma once

#include <string>

#include "toolkit/control.h"

namespace huevista {

// A single-line, read-only text field with a flat frame. A click gives it the focus
// even without a tab stop; its text can be selected and copied.
class Edit : public Control {
  public:
    static constexpr Color kSelectionColor = MakeColor(0, 120, 215);

    Edit(Form& form, std::string name, const Rect& bounds);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool hasSelection() const { return selected_; }
    std::string selectedText() const { return selected_ ? text_ : std::string(); }
    void selectAll();
    // Puts the selection on the clipboard; false when nothing is selected or the
    // clipboard refused it.
    bool copySelection();

    Color frameColor() const { return frameColor_; }
    void setFrameColor(Color color) { frameColor_ = color; }
    Color color() const { return color_; }
    Color focusColor() const { return focusColor_; }
    void setFocusColor(Color color) { focusColor_ = color; }
    // The background now: the focus colour while the field has the focus.
    Color currentColor() const { return focused() ? focusColor_ : color_; }

    bool ownsInput() const override { return true; }
    bool canFocus() const override { return true; }
    void mouseDown(Point at, MouseButton button) override;
    bool keyDown(const Event& event) override;
    void paint(Canvas& canvas) override;

  private:
    std::string text_;
    bool selected_ = false;  // a read-only readout is selected whole or not at all
    Color frameColor_ = colors::kButtonShadow;
    Color color_ = colors::kWindow;
    Color focusColor_ = colors::kWindow;
};

}  // namespace huevista
