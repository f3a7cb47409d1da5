#pragma once

// The application's tool tip: the hint of the control the pointer rests on, or of the
// tray icon, in a small window just below the pointer.

#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/scale.h"
#include "toolkit/timer.h"

namespace huevista {

class Application;
class Control;
class Form;

// Where a tip of `size` goes for the pointer at `pointer`: its top-left just below the
// pointer's picture, kept whole on the monitor that shows the pointer; above the pointer
// when there is no room below.
Rect PlaceToolTip(Size size, Point pointer, const std::vector<Monitor>& monitors,
                  const Scale& scale);

// Shows a tool's hint, with the timings of Windows' tool tips: once the pointer has
// rested on the tool for kInitialDelay; after kReshowDelay when it comes straight from a
// tool whose tip shows. It hides when the pointer leaves the tool, on a press, on a key
// and after kAutoPopDelay; hidden so, it shows again only once the pointer has been on
// another tool. A new hint shows at once in a tip that shows; an empty one hides it.
// The tip is a window of its own that never takes the focus, drawn in the tool's form's
// font at that form's scale.
class ToolTip {
  public:
    static constexpr int kInitialDelay = 500;
    static constexpr int kReshowDelay = 100;
    static constexpr int kAutoPopDelay = 5000;

    explicit ToolTip(Application& application);
    ~ToolTip();
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    // Where the pointer is, as the forms and the tray icon tell it. A null control is a
    // place on the form where no enabled control is.
    void pointerOver(Control* control, Point screenPoint);
    void pointerLeft(const Form& form);
    void pointerOverTray(Point screenPoint);
    void pointerLeftTray();
    // A press or a key.
    void dismiss();
    void hintChanged(const Control& control);
    // The control is hidden or going away.
    void forget(const Control& control);

    bool shown() const { return phase_ == Phase::Shown; }
    const std::string& text() const { return text_; }
    WindowHandle handle() const { return handle_; }
    // The tip's window on the screen, where it last showed.
    const Rect& bounds() const { return bounds_; }
    // Events of the tip's own window.
    void handleEvent(const Event& event);

  private:
    // Idle: no tip to come (no tool, or one without a hint); Waiting: the delay runs;
    // Shown: the tip shows, until the auto-pop delay; Done: hidden until another tool.
    enum class Phase { Idle, Waiting, Shown, Done };

    Platform& platform() const;
    void enter(const Control* control, bool tray, Point screenPoint);
    void leave();
    void wait(int milliseconds);
    void timerRan();
    std::string hint() const;
    void show();
    void hide();
    void paint(const std::string& text, FontHandle font, const Scale& scale);

    Application* application_;
    Timer timer_;
    Phase phase_ = Phase::Idle;
    const Control* control_ = nullptr;  // the tool: a control, or the tray icon
    bool tray_ = false;
    Point pointer_;     // where the pointer last was on the tool
    int delay_ = 0;     // the delay that runs while Waiting
    Point anchor_;      // the pointer's place when the tip showed
    std::string text_;  // what the tip shows, or showed last
    WindowHandle handle_ = 0;
    Rect bounds_;
    bool windowShown_ = false;
    Bitmap picture_;
};

}  // namespace huevista
