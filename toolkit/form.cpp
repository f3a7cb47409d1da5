/*
 * Runs one window: it turns platform events into calls on the controls, gathers the areas they
 * invalidate and repaints those into a bitmap for the platform to present. Painting walks the
 * controls in layout order and hit testing walks them backwards, so the control drawn last is hit
 * first. Event handlers change state and let the dirty area grow; update() then paints and
 * presents it in one go. Focus, hover, mouse capture and the two button roles are plain pointers
 * to controls, which removeControl clears when a control goes.
 */
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/canvas.h"
#include "toolkit/control.h"
#include "toolkit/tool_tip.h"

namespace huevista {

// The initialisers rely on the order in which the class declares the members: platform() reads
// application_, and clientSize_ is worked out with scale_.
Form::Form(Application& application, std::string name, const FormSettings& settings)
    : application_(&application),
      name_(std::move(name)),
      settings_(settings),
      scale_(settings.scaled ? platform().dpi() : Scale::kBaseDpi),
      clientSize_(scale_.size(settings.clientSize)) {
    // The main form stands for the whole program in the taskbar: it shows the title.
    const bool isMain = application.mainForm() == nullptr && !application.title().empty();
    const WindowOptions options{.kind = settings.kind,
                                .bounds = Rect::FromSize(settings.position, clientSize_),
                                .title = isMain ? application.title() : settings.caption,
                                .inTaskbar = settings.inTaskbar};
    handle_ = platform().createWindow(options);
    application_->addForm(*this);
    // The window may have opened on a monitor of another dpi than the system's.
    if (settings.scaled) setDpi(platform().windowDpi(handle_));
}

// Controls that are members of a derived form are already gone here: their destructors ran first
// and called removeControl while this part of the form still stood.
Form::~Form() {
    application_->removeForm(*this);
    platform().destroyWindow(handle_);
}

Platform& Form::platform() const {
    return application_->platform();
}

Point Form::position() const {
    return platform().windowPosition(handle_);
}

void Form::moveTo(Point topLeft) {
    platform().moveWindow(handle_, topLeft);
}

void Form::keepOnAMonitor() {
    if (!settings_.scaled) return;  // a window over the screen is laid anew at each use
    const std::vector<Monitor> monitors = platform().monitors();
    const Rect window = Rect::FromSize(position(), clientSize());
    for (const Monitor& monitor : monitors)
        if (!monitor.area.intersected(window).empty()) return;
    const Point centre{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    const Monitor* nearest = MonitorNearest(monitors, centre);
    if (nearest == nullptr) return;
    const Rect& area = nearest->area;
    // Pulls the start back until the end fits, then lets the low edge win, so a window larger than
    // the monitor keeps its top-left corner on it. A window 400 wide at 2000, on an area from 0 to
    // 1920, goes to min(2000, 1520) = 1520.
    const auto into = [](int start, int length, int low, int high) {
        return std::max(low, std::min(start, high - length));
    };
    moveTo({into(window.left, window.width(), area.left, area.right),
            into(window.top, window.height(), area.top, area.bottom)});
}

void Form::setClientSize(Size size) {
    if (size == settings_.clientSize) return;
    settings_.clientSize = size;
    clientSize_ = scale_.size(size);
    platform().resizeWindow(handle_, clientSize_);
    // Must follow the change of clientSize_, to which the dirty area is clipped. paintArea
    // replaces surface_ when it finds the sizes differ.
    invalidateAll();
}

Size Form::clientSizeAt(int dpi) const {
    return settings_.scaled ? Scale(dpi).size(settings_.clientSize) : clientSize_;
}

FontHandle Form::resolveFont(const FontSpec& font) const {
    FontSpec atDpi = font;
    atDpi.dpi = scale_.dpi();
    return platform().text().resolveFont(atDpi);
}

void Form::setDpi(int dpi) {
    const Scale scale(dpi);
    if (!settings_.scaled || scale == scale_) return;
    // Set before the controls rescale, because each reads it through its form. dpiChanged() comes
    // after them and finds their new bounds.
    scale_ = scale;
    clientSize_ = scale_.size(settings_.clientSize);
    platform().resizeWindow(handle_, clientSize_);
    for (Control* control : controls_)
        control->rescale();
    dpiChanged();
    invalidateAll();
}

void Form::show() {
    if (!visible_) {
        // Set before update(), which paints nothing while the form is hidden.
        visible_ = true;
        // The backend chooses the order. Painted before it is shown, the window never shows
        // without its picture: shown first, a full-screen overlay under Wine and openbox
        // sometimes lost the first click on it to the window manager's handling of the
        // window coming up (one pick in ten). Shown first, the painting overlaps the window
        // manager's work (X11), and the picture goes out at the first Expose.
        const bool showFirst = platform().showsBeforePainting();
        if (showFirst) platform().showWindow(handle_);
        invalidateAll();
        update();
        if (!showFirst) platform().showWindow(handle_);
        // Without a current stop this picks the first control in the tab order that can take the
        // focus. A form shown again keeps the focus it had.
        if (focused_ == nullptr) focusNext(+1);
    }
    platform().activateWindow(handle_);
}

void Form::hide() {
    if (!visible_) return;
    visible_ = false;
    setHoveredControl(nullptr);
    application_->toolTip().pointerLeft(*this);
    // Drops a press still held, so a release that arrives later clicks nothing.
    captured_ = nullptr;
    platform().hideWindow(handle_);
}

void Form::showModal() {
    application_->runModal(*this);
}

void Form::close() {
    hide();
    if (application_->mainForm() == this) application_->terminate();
}

Control* Form::findControl(std::string_view name) const {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [name](const Control* c) { return c->name() == name; });
    return it == controls_.end() ? nullptr : *it;
}

Control* Form::controlAt(Point client) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->visible() && (*it)->bounds().contains(client)) return *it;
    return nullptr;
}

void Form::addControl(Control& control) {
    controls_.push_back(&control);
}

void Form::removeControl(Control& control) {
    application_->toolTip().forget(control);
    std::erase(controls_, &control);
    std::erase(tabOrder_, &control);
    // One control may fill several slots, so each is checked. They are cleared directly, not
    // through setFocus or setHoveredControl, so that no notification reaches a control being
    // destroyed.
    for (Control** slot :
         {&focused_, &hoveredControl_, &captured_, &defaultButton_, &cancelButton_})
        if (*slot == &control) *slot = nullptr;
}

// Painting

void Form::invalidate(const Rect& area) {
    // One rectangle stands for all invalid areas: squares of 10 at (0, 0) and (90, 90) give a
    // dirty area of 100 by 100. Clipping keeps it within the client area.
    dirty_ = dirty_.united(area.intersected(clientRect()));
}

void Form::update() {
    if (dirty_.empty() || !visible_) return;
    const Rect area = dirty_;
    // Cleared before painting, so that an area invalidated while painting is kept for the next
    // update().
    dirty_ = {};
    paintArea(area);
    platform().present(handle_, content(), area);
}

// Repaints only the invalid area: the background and every control over it, each clipped
// to that area, so the result equals a full repaint there and nothing else is touched.
void Form::paintArea(const Rect& area) {
    if (surface_.size() != clientSize()) {  // made on first use, so a form never shown needs none
        surface_ = platform().createBitmap(clientSize());
        // Whatever the area below leaves out shows the form's colour; the first paint,
        // of the whole form, fills it all there.
        if (area.intersected(surface_.bounds()) != surface_.bounds())
            surface_.fill(ToPixel(settings_.color));
    }
    Canvas canvas(surface_, &platform().text());
    Canvas areaCanvas = canvas.region(area);
    areaCanvas.fillRect({0, 0, area.width(), area.height()}, settings_.color);
    for (Control* control : controls_) {
        if (!control->visible() || control->bounds().intersected(area).empty()) continue;
        // areaCanvas has its origin at the area's corner, so the bounds are shifted by it: a
        // control at 50 in an area starting at 40 lies at 10. One that starts before the area gets
        // a negative position and is cut off there.
        Canvas controlCanvas = areaCanvas.region(control->bounds().offset(-area.left, -area.top));
        control->paint(controlCanvas);
    }
}

// Focus

bool Form::canTakeFocus(const Control& control) const {
    return control.visible() && control.enabled() && control.canFocus();
}

void Form::setFocus(Control* control) {
    if (control == focused_) return;
    Control* previous = focused_;
    // Changed before both calls, so that focused() already gives the new answer inside
    // focusChanged(). Null leaves no control with the focus.
    focused_ = control;
    if (previous != nullptr) previous->focusChanged();
    if (focused_ != nullptr) focused_->focusChanged();
}

// Moves the focus along the tab order, skipping controls that cannot take it.
void Form::focusNext(int direction) {
    std::vector<Control*> stops;
    for (Control* control : tabOrder_)
        if (control->tabStop() && canTakeFocus(*control)) stops.push_back(control);
    if (stops.empty()) return;
    const auto current = std::find(stops.begin(), stops.end(), focused_);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t index = 0;
    // Adding count keeps the sum from going negative, as % would keep the sign. With 3 stops,
    // going back from the first gives (0 - 1 + 3) % 3 = 2, the last. Without a current stop,
    // forward starts at the first and backward at the last.
    if (current != stops.end())
        index = ((current - stops.begin()) + direction + count) % count;
    else if (direction < 0)
        index = count - 1;
    setFocus(stops[static_cast<std::size_t>(index)]);
}

// The first usable match in layout order wins. Hidden and disabled controls are passed over, so
// two controls may share a key if only one can be used at a time.
Control* Form::accessKeyControl(char32_t key) const {
    for (Control* control : controls_)
        if (control->accessKey() == key && control->visible() && control->enabled()) return control;
    return nullptr;
}

// Events

void Form::handleEvent(const Event& event) {
    switch (event.type) {
        case EventType::MouseMove:
            mouseMoved(event);
            break;
        case EventType::MouseDown:
            mousePressed(event);
            break;
        case EventType::MouseUp:
            mouseReleased(event);
            break;
        case EventType::MouseLeave:
            // While a press is held, leaving the window does not end the hover.
            if (captured_ == nullptr) setHoveredControl(nullptr);
            application_->toolTip().pointerLeft(*this);
            break;
        case EventType::KeyDown:
            keyPressed(event);
            break;
        case EventType::Activated:
        case EventType::Deactivated:
            active_ = event.type == EventType::Activated;
            // The focus stays with the same control while the window is inactive; the control is
            // told so that it can draw itself anew.
            if (focused_ != nullptr) focused_->focusChanged();
            break;
        case EventType::Exposed:
            // The bitmap still holds the picture, so it is presented again without painting. Areas
            // that are still dirty wait for update().
            platform().present(handle_, content(), clientRect());
            break;
        case EventType::CloseRequested:
            close();
            break;
        case EventType::DpiChanged:
            setDpi(event.dpi);
            if (event.position != position()) moveTo(event.position);
            break;
        default:
            break;
    }
}

HitTest Form::hitTest(Point screenPoint) {
    const Rect window = Rect::FromSize(position(), clientSize());
    return window.contains(screenPoint) ? HitTest::Client : HitTest::Nowhere;
}

// At most one control is hovered, and the old one is told before the new one. cursor_ holds the
// shape last sent, so moving between controls of the same shape makes no platform call.
void Form::setHoveredControl(Control* control) {
    if (control == hoveredControl_) return;
    if (hoveredControl_ != nullptr) hoveredControl_->setHovered(false);
    hoveredControl_ = control;
    if (hoveredControl_ != nullptr) hoveredControl_->setHovered(true);
    const PointerShape shape = control != nullptr ? control->cursor() : PointerShape::Arrow;
    if (shape != cursor_) {
        cursor_ = shape;
        platform().setCursor(handle_, shape);
    }
}

void Form::mouseMoved(const Event& event) {
    if (captured_ != nullptr) {
        // The pressed control gets every move until the release, even outside its bounds, so
        // positions can be negative or past its size: with its left edge at 50, a pointer at 40
        // gives -10.
        const Rect& b = captured_->bounds();
        const Point at{event.position.x - b.left, event.position.y - b.top};
        captured_->mouseMove(at);
        // Tested again because mouseMove may have hidden the form or removed the control, and both
        // clear captured_.
        if (captured_ != nullptr && captured_->onMouseMove) captured_->onMouseMove(*captured_, at);
        return;
    }
    Control* control = controlAt(event.position);
    // A disabled control gets no hover, yet it still covers what lies beneath it, since controlAt
    // stops at the topmost visible one.
    if (control != nullptr && !control->enabled()) control = nullptr;
    setHoveredControl(control);
    application_->toolTip().pointerOver(control, event.screenPosition);
    if (control != nullptr) {
        const Rect& b = control->bounds();
        const Point at{event.position.x - b.left, event.position.y - b.top};
        control->mouseMove(at);
        if (control->onMouseMove) control->onMouseMove(*control, at);
    }
}

// A press on an input control goes to it; anywhere else the form's hit test decides
// whether the press drags the window or reaches the control under it.
void Form::mousePressed(const Event& event) {
    application_->toolTip().dismiss();
    Control* control = controlAt(event.position);
    if (control == nullptr || !control->ownsInput()) {
        if (hitTest(event.screenPosition) == HitTest::Caption) {
            setHoveredControl(nullptr);
            platform().beginCaptionDrag(handle_, event.screenPosition);
            return;
        }
    }
    // A disabled control ends the press here, with neither focus nor capture. If it owns its
    // input, the press has not dragged the window either.
    if (control == nullptr || !control->enabled()) return;
    if (control->canFocus()) setFocus(control);
    // Set before mouseDown, so that a handler which hides the form can still drop the capture.
    captured_ = control;
    const Rect& b = control->bounds();
    control->mouseDown({event.position.x - b.left, event.position.y - b.top}, event.button);
}

void Form::mouseReleased(const Event& event) {
    Control* control = captured_;
    // Let go before mouseUp and click, as onClick may hide this form or run a modal one and the
    // capture must not outlast the press.
    captured_ = nullptr;
    if (control == nullptr) return;
    const Rect& b = control->bounds();
    control->mouseUp({event.position.x - b.left, event.position.y - b.top}, event.button);
    // mouseUp is sent for any release, but a click needs the left button and a pointer still over
    // the control. Dragging off before letting go therefore cancels it.
    if (event.button == MouseButton::Left && control->enabled() &&
        control->bounds().contains(event.position)) {
        control->click();
    }
}

// A key stops at the first stage that uses it: the form if key preview is on, then the focused
// control, then the form's own keys below. So a focused Edit keeps a plain letter from pressing an
// access key.
void Form::keyPressed(const Event& event) {
    application_->toolTip().dismiss();
    if (keyPreview() && formKeyDown(event)) return;
    if (focused_ != nullptr && focused_->keyDown(event)) return;
    // Checked at each key press, as a button may be unset, hidden or disabled by then.
    const auto press = [](Control* button) {
        if (button != nullptr && button->visible() && button->enabled()) button->click();
    };
    switch (event.key) {
        case Key::Tab:
            focusNext((event.modifiers & kShift) != 0 ? -1 : +1);
            break;
        case Key::Enter:
            press(defaultButton_);
            break;
        case Key::Escape:
            press(cancelButton_);
            break;
        case Key::Character:
            // Alt is not required: a letter that the focused control passes on works by itself.
            // Ctrl combinations are left out, so a shortcut does not press a control.
            if ((event.modifiers & kControl) == 0) press(accessKeyControl(event.character));
            break;
        default:
            break;
    }
}

}  // namespace huevista
