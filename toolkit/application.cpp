/*
 * Takes events from the platform one at a time, hands each to a form, a timer, the tray icon or
 * the tool tip, and then updates the forms. run, processMessages and runModal are loops over the
 * same dispatch; since runModal waits inside its caller, a modal form can open another, and
 * terminated_ ends all the nested loops. Forms are kept as plain pointers, so removeForm must come
 * before a form's end.
 */
#include "toolkit/application.h"

#include <algorithm>

#include "toolkit/form.h"
#include "toolkit/timer.h"
#include "toolkit/tool_tip.h"
#include "toolkit/tray_icon.h"

namespace huevista {
namespace {

bool IsInput(EventType type) {
    return type == EventType::MouseMove || type == EventType::MouseDown ||
           type == EventType::MouseUp || type == EventType::KeyDown;
}

}  // namespace

Application::Application(Platform& platform, std::string title)
    : platform_(&platform), title_(std::move(title)), toolTip_(std::make_unique<ToolTip>(*this)) {}

Application::~Application() = default;

void Application::addForm(Form& form) {
    forms_.push_back(&form);
}

// Dropping the form's own run releases the forms it blocked. The blocked lists are cleaned too:
// they compare addresses, and a new form could get the old one's.
void Application::removeForm(Form& form) {
    std::erase(forms_, &form);
    std::erase_if(modalStack_, [&form](const ModalRun& run) { return run.form == &form; });
    for (ModalRun& run : modalStack_)
        std::erase(run.blocked, &form);
}

Form* Application::findForm(WindowHandle handle) const {
    const auto it = std::find_if(forms_.begin(), forms_.end(),
                                 [handle](const Form* f) { return f->handle() == handle; });
    return it == forms_.end() ? nullptr : *it;
}

int Application::run() {
    updateForms();
    Event event;
    while (!terminated_ && platform_->waitEvent(event)) {
        dispatch(event);
        updateForms();
    }
    return 0;
}

void Application::processMessages() {
    Event event;
    while (!terminated_ && platform_->pollEvent(event)) {
        dispatch(event);
        updateForms();
    }
}

// Only forms visible now are blocked; one shown later stays usable. If A opens modal B and B opens
// modal C, C's run blocks A and B, and when it ends A is still blocked by B's.
void Application::runModal(Form& form) {
    ModalRun run{&form, {}};
    for (Form* other : forms_)
        if (other != &form && other->visible()) run.blocked.push_back(other);
    modalStack_.push_back(std::move(run));
    form.show();
    updateForms();
    Event event;
    while (form.visible() && !terminated_ && platform_->waitEvent(event)) {
        dispatch(event);
        updateForms();
    }
    // Searched by form, not popped, because removeForm may already have taken the entry out.
    std::erase_if(modalStack_, [&form](const ModalRun& r) { return r.form == &form; });
}

bool Application::blockedByModal(const Form& target) const {
    return std::any_of(modalStack_.begin(), modalStack_.end(), [&target](const ModalRun& run) {
        return std::find(run.blocked.begin(), run.blocked.end(), &target) != run.blocked.end();
    });
}

int Application::startTimer(Timer& timer, int milliseconds) {
    // Ids count up instead of being reused, so a Timer event still queued for a stopped timer
    // finds no entry in timerRan.
    const int id = ++lastTimerId_;
    timers_[id] = &timer;
    platform_->setTimer(id, milliseconds);
    return id;
}

void Application::stopTimer(int id) {
    timers_.erase(id);
    platform_->killTimer(id);
}

void Application::timerRan(int id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;  // stopped, or started again, meanwhile
    Timer* timer = it->second;
    // Erased before firing, because fire() may start or stop timers and so change the map; to run
    // again, a timer has to be started again.
    timers_.erase(it);
    timer->fire();
}

void Application::dispatch(const Event& event) {
    switch (event.type) {
        case EventType::Timer:
            timerRan(event.timer);
            return;
        case EventType::TrayMouseMove:
            if (trayIcon_ != nullptr && trayIcon_->iconVisible)
                toolTip_->pointerOverTray(event.screenPosition);
            return;
        case EventType::TrayMouseLeave:
            toolTip_->pointerLeftTray();
            return;
        case EventType::TrayClick:
            toolTip_->dismiss();
            if (trayIcon_ != nullptr) trayIcon_->handleClick();
            return;
        case EventType::Minimized:
            // Only the main form goes to the tray; for other windows the event ends here.
            if (trayIcon_ != nullptr && mainForm() != nullptr &&
                event.window == mainForm()->handle()) {
                trayIcon_->handleMinimize();
            }
            return;
        case EventType::DisplayChanged:
            for (Form* form : forms_)
                form->keepOnAMonitor();
            return;
        case EventType::FontsChanged:
            toolTip_->dismiss();  // laid out with the old face
            for (Form* form : forms_) {
                form->invalidateAll();
                form->update();
            }
            return;
        case EventType::HotKey:
        case EventType::HotKeyTaken: {
            // A key like any other, and the tip must not be in a pick.
            if (event.type == EventType::HotKey) toolTip_->dismiss();
            // Falls back to the main form when no form has the window. Hot keys return before the
            // modal check, so a blocked form gets them too.
            Form* target = findForm(event.window);
            if (target == nullptr) target = mainForm();
            if (target != nullptr) target->handleEvent(event);
            return;
        }
        default:
            break;
    }
    // Without the test for zero, an event that names no window could match a tip whose handle is
    // 0.
    if (event.window != 0 && event.window == toolTip_->handle()) {
        toolTip_->handleEvent(event);
        return;
    }
    Form* target = findForm(event.window);
    if (target == nullptr) return;
    // While a modal form runs, the forms it blocks take no input; one that becomes active
    // (a click on it, say) hands the focus straight back, as a disabled window would.
    if (!blockedByModal(*target)) {
        target->handleEvent(event);
        return;
    }
    if (event.type != EventType::Activated) {
        if (!IsInput(event.type)) target->handleEvent(event);
    } else if (const Form* modal = modalForm()) {
        platform_->activateWindow(modal->handle());
    }
}

void Application::updateForms() {
    // update() must not add or remove forms, which would invalidate this loop's iterators.
    for (Form* form : forms_)
        form->update();
}

}  // namespace huevista
