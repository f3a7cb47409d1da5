#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "toolkit/color.h"
#include "toolkit/scale.h"

namespace huevista {

class Application;
class Control;

enum class HitTest { Nowhere, Client, Caption };

struct FormSettings {
    std::string caption;  // the window's own caption; never drawn, as forms have no title bar
    Point position;       // where the client area first shows, in screen coordinates
    Size clientSize;      // at 96 dpi, like the controls' bounds
    WindowKind kind = WindowKind::Normal;
    Color color = colors::kButtonFace;
    FontSpec font;
    bool keyPreview = false;  // the form sees key presses before its controls
    bool inTaskbar = true;
    // A form drawn at its window's dpi; one that is not keeps its layout in screen pixels.
    bool scaled = true;
};

// A borderless top-level window and the controls laid out on it. The form paints its
// controls onto its surface bitmap and presents what changed after every event. Its
// layout is given at 96 dpi and drawn at one scale, its window's dpi / 96.
class Form {
  public:
    Form(Application& application, std::string name, const FormSettings& settings);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& application() const { return *application_; }
    Platform& platform() const;
    WindowHandle handle() const { return handle_; }
    const std::string& name() const { return name_; }
    const std::string& caption() const { return settings_.caption; }
    WindowKind kind() const { return settings_.kind; }

    // Where the window is now: the user may have dragged it.
    Point position() const;
    void moveTo(Point topLeft);
    // After the monitors changed: a window that no monitor shows any part of any more
    // moves, as little as it can, wholly onto the nearest one; any other stays where it is.
    void keepOnAMonitor();
    // The client area in screen pixels; setClientSize takes it at 96 dpi.
    Size clientSize() const { return clientSize_; }
    // The client area the form would have at another dpi.
    Size clientSizeAt(int dpi) const;
    void setClientSize(Size size);
    int width() const { return clientSize_.width; }
    int height() const { return clientSize_.height; }
    Rect clientRect() const { return {0, 0, width(), height()}; }
    Color color() const { return settings_.color; }
    const FontSpec& font() const { return settings_.font; }
    // The font at the form's dpi.
    FontHandle resolveFont(const FontSpec& font) const;
    const Scale& scale() const { return scale_; }
    // Draws the form at another dpi: the window takes its new size, every control its
    // new bounds and fonts, and everything is painted anew.
    void setDpi(int dpi);
    bool keyPreview() const { return settings_.keyPreview; }

    // Shows the window and makes it the active one.
    void show();
    void hide();
    bool visible() const { return visible_; }
    // Shows the form and returns when it closes; other forms take no input meanwhile.
    void showModal();
    // Hides the form; closing the application's main form ends the application.
    void close();
    bool active() const { return active_; }

    Control* focusedControl() const { return focused_; }
    void setFocus(Control* control);
    void setTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }
    const std::vector<Control*>& tabOrder() const { return tabOrder_; }
    // Enter presses the default button unless a button has the focus; Esc presses the
    // cancel button.
    void setDefaultButton(Control* button) { defaultButton_ = button; }
    void setCancelButton(Control* button) { cancelButton_ = button; }
    Control* defaultButton() const { return defaultButton_; }
    Control* cancelButton() const { return cancelButton_; }

    const std::vector<Control*>& controls() const { return controls_; }
    Control* findControl(std::string_view name) const;
    // The topmost visible control at a point of the client area.
    Control* controlAt(Point client) const;

    void invalidate(const Rect& area);
    void invalidateAll() { invalidate(clientRect()); }
    // Paints what is invalid and presents it.
    void update();
    const Bitmap& surface() const { return content(); }

    // The form's message procedure: every event for this window passes through it.
    virtual void handleEvent(const Event& event);
    // Where a press at a screen point lands when no input control takes it: Client for
    // the form's own surface. A form returns Caption to be dragged from there.
    virtual HitTest hitTest(Point screenPoint);

  protected:
    // With key preview on, the form sees each key first; true when it used it.
    virtual bool formKeyDown(const Event&) { return false; }
    // Paints `area` of the window: the background and every control over it.
    virtual void paintArea(const Rect& area);
    // The bitmap the window shows. A form whose one picture fills it shows that picture
    // itself, so that a full-screen picture is never copied.
    virtual const Bitmap& content() const { return surface_; }
    // After the controls took their new bounds at a new dpi.
    virtual void dpiChanged() {}

  private:
    friend class Control;
    void addControl(Control& control);
    void removeControl(Control& control);

    void mouseMoved(const Event& event);
    void mousePressed(const Event& event);
    void mouseReleased(const Event& event);
    void keyPressed(const Event& event);
    void setHoveredControl(Control* control);
    void focusNext(int direction);
    Control* accessKeyControl(char32_t key) const;
    bool canTakeFocus(const Control& control) const;

    Application* application_;
    std::string name_;
    FormSettings settings_;
    Scale scale_;
    Size clientSize_;  // settings_.clientSize at scale_
    WindowHandle handle_ = 0;
    Bitmap surface_;
    Rect dirty_;
    bool visible_ = false;
    bool active_ = false;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    Control* focused_ = nullptr;
    Control* hoveredControl_ = nullptr;
    Control* captured_ = nullptr;  // holds the mouse between press and release
    Control* defaultButton_ = nullptr;
    Control* cancelButton_ = nullptr;
    PointerShape cursor_ = PointerShape::Arrow;
};

}  // namespace huevista
