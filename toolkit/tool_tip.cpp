/*
 * Runs the tool tip as a small state machine over the current tool, a control or the tray icon.
 * Pointer reports go through enter() and leave(), which choose the tool and start the delay. One
 * timer serves both delays: timerRan() shows the tip on its first run and hides it on the next.
 * The hint is read afresh from the tool at each step, and the tip is painted into picture_, then
 * presented in a window that is created once and reused.
 */
#include "toolkit/tool_tip.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/tray_icon.h"

namespace huevista {
namespace {

// At 96 dpi: how far below its hot spot the arrow pointer's picture reaches, and the
// space between the tip's frame and its text.
constexpr int kPointerHeight = 20;
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;

// The start of a run of `length` moved, as little as it can, into [low, high); at `low`
// when it is longer than that.
int Into(int start, int length, int low, int high) {
    // In [0, 100) a run of 30 at 90 moves to 70. One of 120 gives min(start, -20), and max then
    // returns 0.
    return std::max(low, std::min(start, high - length));
}

}  // namespace

Rect PlaceToolTip(Size size, Point pointer, const std::vector<Monitor>& monitors,
                  const Scale& scale) {
    Point topLeft{pointer.x, pointer.y + scale.px(kPointerHeight)};
    const Monitor* monitor = MonitorNearest(monitors, pointer);
    if (monitor == nullptr) return Rect::FromSize(topLeft, size);
    const Rect& area = monitor->area;
    // At 96 dpi with the bottom at 1080, a pointer at y 1070 puts a tip 20 high at 1090; it moves
    // to 1050 instead.
    if (topLeft.y + size.height > area.bottom) topLeft.y = pointer.y - size.height;
    topLeft.x = Into(topLeft.x, size.width, area.left, area.right);
    topLeft.y = Into(topLeft.y, size.height, area.top, area.bottom);
    return Rect::FromSize(topLeft, size);
}

ToolTip::ToolTip(Application& application) : application_(&application), timer_(application) {
    timer_.onTimer = [this] { timerRan(); };
}

ToolTip::~ToolTip() {
    // Needs the application's platform to be still there; timer_ stops itself afterwards in its
    // own destructor.
    if (handle_ != 0) platform().destroyWindow(handle_);
}

Platform& ToolTip::platform() const {
    return application_->platform();
}

// The pointer

void ToolTip::pointerOver(Control* control, Point screenPoint) {
    enter(control, false, screenPoint);
}

void ToolTip::pointerLeft(const Form& form) {
    // A form that does not own the current tool cannot end its tip, so a leave report arriving
    // after the pointer has entered another form's control does no harm.
    if (control_ != nullptr && &control_->form() == &form) leave();
}

void ToolTip::pointerOverTray(Point screenPoint) {
    enter(nullptr, true, screenPoint);
}

void ToolTip::pointerLeftTray() {
    if (tray_) leave();
}

void ToolTip::enter(const Control* control, bool tray, Point screenPoint) {
    if (control == control_ && tray == tray_) {
        // Resting means staying put: a move on the tool starts the delay again.
        if (phase_ == Phase::Waiting && screenPoint != pointer_) wait(delay_);
        pointer_ = screenPoint;
        return;
    }
    // Read before leave(), which sets the phase back to Idle.
    const bool fromShownTip = phase_ == Phase::Shown;
    leave();
    control_ = control;
    tray_ = tray;
    pointer_ = screenPoint;
    // With no tool at all hint() is empty too, so the phase stays Idle.
    if (!hint().empty()) wait(fromShownTip ? kReshowDelay : kInitialDelay);
}

void ToolTip::leave() {
    hide();
    timer_.stop();
    control_ = nullptr;
    tray_ = false;
    phase_ = Phase::Idle;
}

void ToolTip::dismiss() {
    hide();
    timer_.stop();
    // Done keeps the tool, so further moves on it take the early return in enter() and start no
    // new delay.
    phase_ = control_ != nullptr || tray_ ? Phase::Done : Phase::Idle;
}

void ToolTip::hintChanged(const Control& control) {
    if (&control != control_) return;
    const bool empty = hint().empty();
    switch (phase_) {
        case Phase::Idle:
            if (!empty) wait(kInitialDelay);
            break;
        case Phase::Waiting:
            if (empty) {
                timer_.stop();
                phase_ = Phase::Idle;
            }
            break;
        case Phase::Shown:
            if (empty) {
                hide();
                timer_.stop();
                phase_ = Phase::Idle;
            } else {
                // anchor_ is unchanged, so the tip is placed for the same pointer position even if
                // the pointer has moved since.
                show();  // the auto-pop delay runs on
            }
            break;
        case Phase::Done:
            break;
    }
}

void ToolTip::forget(const Control& control) {
    // control_ is a plain pointer that hint() and show() read through, so it must be cleared
    // before the control is destroyed.
    if (&control == control_) leave();
}

void ToolTip::wait(int milliseconds) {
    phase_ = Phase::Waiting;
    // Kept so that a move while Waiting restarts the same delay, 100 ms after a shown tip and 500
    // ms otherwise.
    delay_ = milliseconds;
    timer_.start(milliseconds);
}

void ToolTip::timerRan() {
    if (phase_ == Phase::Waiting) {
        // The hint may have become empty during the delay without a call to hintChanged(), which
        // covers controls only.
        if (hint().empty()) {
            phase_ = Phase::Idle;
            return;
        }
        anchor_ = pointer_;
        show();
        phase_ = Phase::Shown;
        timer_.start(kAutoPopDelay);
    } else if (phase_ == Phase::Shown) {
        hide();
        phase_ = Phase::Done;
    }
}

std::string ToolTip::hint() const {
    if (control_ != nullptr) return control_->hint();
    const TrayIcon* trayIcon = application_->trayIcon();
    return tray_ && trayIcon != nullptr ? trayIcon->hint : std::string();
}

// The window

void ToolTip::show() {
    const std::string text = hint();
    if (text.empty()) return;
    // A control's tip has its form's font and scale; the tray icon's the main form's font
    // at the system's dpi.
    const Form* form = control_ != nullptr ? &control_->form() : application_->mainForm();
    // A copy, so setting the dpi below leaves the form's own font alone.
    FontSpec font = form != nullptr ? form->font() : FontSpec{};
    const Scale scale = control_ != nullptr ? control_->form().scale() : Scale(platform().dpi());
    font.dpi = scale.dpi();
    const FontHandle fontHandle = platform().text().resolveFont(font);
    // Painted first, because the placement needs the picture's size.
    paint(text, fontHandle, scale);
    bounds_ = PlaceToolTip(picture_.size(), anchor_, platform().monitors(), scale);
    if (handle_ == 0) {
        handle_ = platform().createWindow(
            {.kind = WindowKind::ToolTip, .bounds = bounds_, .inTaskbar = false});
    } else {
        platform().resizeWindow(handle_, bounds_.size());
        platform().moveWindow(handle_, bounds_.topLeft());
    }
    text_ = text;
    platform().showWindow(handle_);
    windowShown_ = true;
    platform().present(handle_, picture_, picture_.bounds());
}

void ToolTip::hide() {
    // Also covers the time before the first show, when there is no window to hide.
    if (!windowShown_) return;
    windowShown_ = false;
    platform().hideWindow(handle_);
}

// A pale yellow box in a black frame, the text inside it after the padding.
void ToolTip::paint(const std::string& text, FontHandle font, const Scale& scale) {
    TextEngine& engine = platform().text();
    const Size textSize = engine.measure(font, text);
    const int frame = scale.line();
    // At 96 dpi the inset is 1 + 4 by 1 + 2, so a text of 50 by 13 makes a box of 60 by 19.
    const Point inset{frame + scale.px(kPaddingX), frame + scale.px(kPaddingY)};
    const Size size{textSize.width + 2 * inset.x, textSize.height + 2 * inset.y};
    // A bitmap of the right size is reused; the fill below covers the old text.
    if (picture_.size() != size) picture_ = platform().createBitmap(size);
    Canvas canvas(picture_, &engine);
    canvas.fillRect(picture_.bounds(), colors::kInfoBackground);
    canvas.frameRect(picture_.bounds(), colors::kInfoText, frame);
    canvas.drawText(font, text, inset, colors::kInfoText);
}

void ToolTip::handleEvent(const Event& event) {
    // The last picture is presented again as it is, without reading the hint or painting anew.
    if (event.type == EventType::Exposed && windowShown_)
        platform().present(handle_, picture_, picture_.bounds());
}

}  // namespace huevista
