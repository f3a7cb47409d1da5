#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "toolkit/color.h"
#include "toolkit/scale.h"

namespace huevista {

class Canvas;
class Form;

// One element of a form's layout. Controls are members of their form, constructed with
// it and registered with it in layout order: later controls lie on top of earlier ones.
class Control {
  public:
    Control(Form& form, std::string name, const Rect& bounds);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    Form& form() const { return *form_; }
    // Where the control lies in its form, in the form's pixels; the layout gives it at
    // 96 dpi, and so does setBounds.
    const Rect& bounds() const { return bounds_; }
    const Rect& layoutBounds() const { return layout_; }
    void setBounds(const Rect& layoutBounds);
    const Scale& scale() const;
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // What the tool tip says while the pointer rests on the control; empty for none.
    const std::string& hint() const { return hint_; }
    void setHint(std::string hint);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool tabStop) { tabStop_ = tabStop; }

    // The font used to draw the control's text: the form's unless set.
    const FontSpec& font() const;
    void setFont(const FontSpec& font);
    FontHandle fontHandle() const;

    bool focused() const;
    bool hovered() const { return hovered_; }

    // Buttons, fields, check boxes and sliders take their own mouse input; a press on
    // any other control is a press on the form's own surface.
    virtual bool ownsInput() const { return false; }
    virtual bool canFocus() const { return false; }
    virtual PointerShape cursor() const { return PointerShape::Arrow; }
    // The access key of a caption such as "&Pick color", lower case; 0 for none.
    virtual char32_t accessKey() const { return 0; }
    // Draws the control on a canvas whose origin is the control's top-left corner.
    virtual void paint(Canvas& canvas) = 0;

    // Input, in the control's coordinates.
    virtual void mouseDown(Point, MouseButton) {}
    virtual void mouseMove(Point) {}
    virtual void mouseUp(Point, MouseButton) {}
    virtual void mouseEnter() {}
    virtual void mouseLeave() {}
    virtual bool keyDown(const Event&) { return false; }
    virtual void focusChanged() { invalidate(); }
    // After the form changed its dpi and the control took its new bounds.
    virtual void scaleChanged() {}

    // What a click does: runs onClick. Buttons and check boxes add their own part.
    virtual void click();
    std::function<void(Control& sender)> onClick;
    std::function<void(Control& sender, Point at)> onMouseMove;

    void invalidate();

  private:
    friend class Form;
    void setHovered(bool hovered);
    void rescale();

    Form* form_;
    std::string name_;
    Rect layout_;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = false;
    bool hovered_ = false;
    std::string hint_;
    std::optional<FontSpec> font_;
    mutable FontHandle fontHandle_ = 0;
};

// The text of a caption with its '&' markers taken out, and the marked character.
struct Caption {
    std::string text;
    std::size_t accessIndex = std::string::npos;  // byte index in `text` of the marked character
    char32_t accessKey = 0;                       // lower case
};
Caption ParseCaption(std::string_view caption);

}  // namespace huevista
