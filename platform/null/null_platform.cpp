/*
 * Plays a desktop in memory: a script of input goes in, and the program's calls change windows,
 * focus, timers and counters that a test reads back. Events leave through deliverNext, which takes
 * those the desktop produced itself first, then due timers, then the script. Scripted pointer and
 * key events without a window get one only on delivery, so they meet the windows and the focus as
 * they are at that moment. Calls that move a window or the focus queue their events in
 * synthesized_. Handle 0 means no window, as handles count up from 1.
 */
#include "platform/null/null_platform.h"

#include <algorithm>
#include <tuple>

#include "platform/text/host_text.h"

namespace huevista {
namespace {

bool IsPointerEvent(EventType type) {
    return type == EventType::MouseMove || type == EventType::MouseDown ||
           type == EventType::MouseUp;
}

// Always-on-top windows are stacked above all others, whatever their order; an overlay
// not placed comes above those, as X11 maps one where a window manager runs; tool tips
// are above everything.
int Band(const NullPlatform::WindowState& state) {
    switch (state.options.kind) {
        case WindowKind::AlwaysOnTop:
            return 1;
        case WindowKind::Overlay:
            return 2;
        case WindowKind::ToolTip:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

NullPlatform::NullPlatform(Size screenSize) : NullPlatform(screenSize, CreateHostTextEngine()) {}

NullPlatform::NullPlatform(Size screenSize, std::unique_ptr<TextEngine> text)
    : screen_(screenSize.width, screenSize.height), text_(std::move(text)) {
    // Needs screen_ set, as the default monitor takes its area from it.
    followScreen();
}

NullPlatform::~NullPlatform() = default;

void NullPlatform::setScreen(Bitmap screen, Point origin) {
    screen_ = std::move(screen);
    origin_ = origin;
    followScreen();
}

void NullPlatform::setMonitors(std::vector<Monitor> monitors) {
    monitors_ = std::move(monitors);
    monitorsSet_ = true;
}

// Windows already open keep their dpi until they next move, since only moves and drags call
// followDpi. With monitors set by the test, the new value serves as the fallback where no monitor
// matches.
void NullPlatform::setDpi(int dpi) {
    dpi_ = dpi;
    followScreen();
}

void NullPlatform::followScreen() {
    if (!monitorsSet_) monitors_ = {{.area = virtualScreen(), .primary = true, .dpi = dpi_}};
}

// The primary monitor's size, not the whole screen's: two monitors of 1920 side by side give a
// width of 1920, not 3840.
Size NullPlatform::desktopSize() {
    const Monitor* primary = PrimaryMonitor(monitors_);
    return primary != nullptr ? primary->area.size() : screen_.size();
}

// Null for a handle that is unknown or destroyed. The pointer survives the creation and removal of
// other windows, as a map does not move its elements.
NullPlatform::WindowState* NullPlatform::find(WindowHandle handle) {
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

const NullPlatform::WindowState* NullPlatform::window(WindowHandle handle) const {
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

// The overlay placed below a window that is shown lies directly below it, whatever
// was raised since.
std::vector<WindowHandle> NullPlatform::stackingOrder() const {
    // Handle 0, which overlay_ holds while none is placed, is not in the map and so counts as not
    // shown.
    const auto shown = [this](WindowHandle handle) {
        const auto it = windows_.find(handle);
        return it != windows_.end() && it->second.visible;
    };
    const bool placed = shown(overlay_) && shown(overlayAbove_);
    std::vector<WindowHandle> visible;
    for (const WindowHandle handle : order_)
        if (shown(handle) && !(placed && handle == overlay_)) visible.push_back(handle);
    // The sort must be stable: within a band the order of raising decides. With order_ 1, 2, 3 and
    // only window 1 always on top, the result is 2, 3, 1.
    std::stable_sort(visible.begin(), visible.end(), [this](WindowHandle a, WindowHandle b) {
        return Band(windows_.at(a)) < Band(windows_.at(b));
    });
    // The overlay was left out above and goes in just before its partner: ordinary windows 1 and
    // 2, with overlay 3 placed below 2, give 1, 3, 2.
    if (placed) visible.insert(std::find(visible.begin(), visible.end(), overlayAbove_), overlay_);
    return visible;
}

// Tool tips let the pointer through to the window below.
WindowHandle NullPlatform::windowAt(Point screenPoint) const {
    const std::vector<WindowHandle> order = stackingOrder();
    // From the top down, so the first hit is the window the user sees there. Only the bounds
    // count, not what is painted in them.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const WindowState& state = windows_.at(*it);
        if (state.options.kind != WindowKind::ToolTip && state.bounds.contains(screenPoint))
            return *it;
    }
    return 0;
}

Bitmap NullPlatform::composite() const {
    Bitmap picture = screen_.clone();
    for (const WindowHandle handle : stackingOrder()) {
        const WindowState& state = windows_.at(handle);
        const Point at = state.bounds.topLeft();
        // The picture starts at origin_, not at 0: with the origin at (-1280, 0), a window at
        // (-100, 50) is drawn at (1180, 50).
        picture.copyFrom(state.content, {at.x - origin_.x, at.y - origin_.y});
    }
    return picture;
}

// Moves the handle to the top end of order_. Bands still come first, so an ordinary window raised
// this way stays below one that is always on top.
void NullPlatform::raise(WindowHandle handle) {
    std::erase(order_, handle);
    order_.push_back(handle);
}

void NullPlatform::setActive(WindowHandle handle) {
    if (handle == active_) return;
    // The old window hears of the loss before the new one hears of the gain; handle 0 on either
    // side gets no event.
    if (active_ != 0) synthesized_.push_back({.type = EventType::Deactivated, .window = active_});
    active_ = handle;
    if (active_ != 0) synthesized_.push_back({.type = EventType::Activated, .window = active_});
}

// Scripted input

void NullPlatform::queuePointer(EventType type, Point screenPoint, MouseButton button) {
    // The window stays 0, which tells deliverNext that the event still has to be resolved.
    queue_.push_back({{.type = type, .screenPosition = screenPoint, .button = button}});
}

std::size_t NullPlatform::pendingEvents() const {
    return static_cast<std::size_t>(std::count_if(
        queue_.begin(), queue_.end(), [](const Scripted& s) { return s.kind == Scripted::Input; }));
}

void NullPlatform::moveMouse(Point to) {
    queuePointer(EventType::MouseMove, to, MouseButton::NoButton);
}

void NullPlatform::pressMouse(Point at, MouseButton button) {
    queuePointer(EventType::MouseDown, at, button);
}

void NullPlatform::releaseMouse(Point at, MouseButton button) {
    queuePointer(EventType::MouseUp, at, button);
}

void NullPlatform::click(Point at) {
    moveMouse(at);
    pressMouse(at);
    releaseMouse(at);
}

void NullPlatform::pressKey(Key key, unsigned modifiers, char32_t character) {
    queue_.push_back(
        {{.type = EventType::KeyDown, .modifiers = modifiers, .key = key, .character = character}});
}

void NullPlatform::pressCharacter(char32_t character, unsigned modifiers) {
    pressKey(Key::Character, modifiers, character);
}

void NullPlatform::pressHotKey() {
    // The key must be registered when the test scripts the press; otherwise nothing is queued. The
    // tray calls below check the icon in the same way, at scripting time.
    if (hotKey_) queue_.push_back({{.type = EventType::HotKey, .window = hotKeyWindow_}});
}

void NullPlatform::clickTrayIcon() {
    if (trayIconShown()) queue_.push_back({{.type = EventType::TrayClick}});
}

void NullPlatform::hoverTrayIcon(Point at) {
    if (trayIconShown())
        queue_.push_back({{.type = EventType::TrayMouseMove, .screenPosition = at}});
}

void NullPlatform::leaveTrayIcon() {
    if (trayIconShown()) queue_.push_back({{.type = EventType::TrayMouseLeave}});
}

void NullPlatform::minimize(WindowHandle handle) {
    queue_.push_back({{.type = EventType::Minimized, .window = handle}});
}

void NullPlatform::requestClose(WindowHandle handle) {
    queue_.push_back({{.type = EventType::CloseRequested, .window = handle}});
}

// Events

bool NullPlatform::waitEvent(Event& event) {
    return deliverNext(event, true);
}

bool NullPlatform::pollEvent(Event& event) {
    return deliverNext(event, false);
}

bool NullPlatform::deliverNext(Event& event, bool passSettles) {
    for (;;) {
        if (!synthesized_.empty()) {
            event = synthesized_.front();
            synthesized_.pop_front();
            return true;
        }
        // Asked anew on each round, so a timer that came due during an elapse or a sleep goes
        // before the next scripted input.
        if (takeDueTimer(event)) return true;
        if (queue_.empty()) return false;
        if (queue_.front().kind != Scripted::Input) {
            // The mark stays at the front, so later polls stop here too until waitEvent passes it.
            if (!passSettles) return false;
            // A wait is used up in parts: with a timer due in 30, an elapse of 100 passes 30 and
            // keeps 70 at the front, and the next round delivers the timer. No timer is due at
            // this point, so each part moves the clock on or ends the wait.
            if (queue_.front().kind == Scripted::Settle || !passTime(queue_.front().milliseconds))
                queue_.pop_front();
            continue;
        }
        event = queue_.front().event;
        queue_.pop_front();
        if (IsPointerEvent(event.type) && event.window == 0) {
            if (resolvePointer(event)) return true;
            // The event itself is dropped, but a MouseLeave it caused waits in synthesized_ and
            // goes out on the next round.
            continue;
        }
        if (event.type == EventType::KeyDown && event.window == 0) event.window = active_;
        // With no active window the key goes nowhere.
        if (event.type == EventType::KeyDown && event.window == 0) continue;
        return true;
    }
}

// Lets time pass up to the next timer within `milliseconds`, taking that part off the
// wait; true while some of the wait is left.
bool NullPlatform::passTime(int& milliseconds) {
    long long until = clock_ + milliseconds;
    // The max keeps an overdue timer from turning the clock back.
    for (const auto& [id, due] : timers_)
        until = std::min(until, std::max(due.at, clock_));
    milliseconds -= static_cast<int>(until - clock_);
    clock_ = until;
    return milliseconds > 0;
}

// Takes the earliest due timer, and of those due together the one set first: timer 5 set before
// timer 2 for the same moment fires first, though the map lists 2 before it. A timer fires once
// and is gone until it is set again.
bool NullPlatform::takeDueTimer(Event& event) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.at <= clock_ &&
            (next == timers_.end() || std::tie(it->second.at, it->second.order) <
                                          std::tie(next->second.at, next->second.order)))
            next = it;
    if (next == timers_.end()) return false;
    event = Event{.type = EventType::Timer, .timer = next->first};
    timers_.erase(next);
    return true;
}

void NullPlatform::setTimer(int id, int milliseconds) {
    // A running timer with this id is replaced and takes a new place in the order. A negative
    // delay counts as 0, due at once.
    timers_[id] = {clock_ + std::max(milliseconds, 0), timersSet_++};
}

void NullPlatform::killTimer(int id) {
    timers_.erase(id);
}

void NullPlatform::sleep(int milliseconds) {
    // Timers that come due during the sleep are not delivered here but when the program next asks
    // for events. The clock ignores a negative time, while the sum records it as given.
    slept_ += milliseconds;
    clock_ += std::max(milliseconds, 0);
}

// Gives a scripted pointer event its window and client position, as a window system
// would at the moment it happens. False when the event goes to no window of ours.
bool NullPlatform::resolvePointer(Event& event) {
    // Kept even when the event reaches no window, as pointerPosition reports it.
    pointer_ = event.screenPosition;
    if (followDrag(event)) {
        // deliverNext empties synthesized_ before it takes input, so what is in it now comes from
        // this event. A drag step that produced nothing is swallowed; otherwise its first event
        // replaces the raw one.
        if (synthesized_.empty()) return false;
        event = synthesized_.front();
        synthesized_.pop_front();
        return true;
    }
    // A held button keeps the pointer with the window that was pressed, even outside its bounds.
    // The release still goes there, and the leave follows with the next pointer event elsewhere.
    const WindowHandle target = pointerGrab_ != 0 ? pointerGrab_ : windowAt(event.screenPosition);
    if (pointerWindow_ != 0 && pointerWindow_ != target && find(pointerWindow_) != nullptr) {
        synthesized_.push_back({.type = EventType::MouseLeave, .window = pointerWindow_});
    }
    pointerWindow_ = target;
    if (event.type == EventType::MouseDown) {
        pointerGrab_ = target;
        // A press gives the focus but does not change the stacking.
        if (target != 0 && target != active_) setActive(target);
    }
    if (event.type == EventType::MouseUp) pointerGrab_ = 0;
    const WindowState* state = find(target);
    if (state == nullptr) return false;

    const Rect bounds = state->bounds;
    event.window = target;
    event.position = {event.screenPosition.x - bounds.left, event.screenPosition.y - bounds.top};
    // With window 1 active and under the pointer, a press on window 2 yields MouseLeave for 1,
    // Deactivated for 1, Activated for 2 and then MouseDown for 2.
    if (!synthesized_.empty()) {     // leave and focus changes come before the event itself
        queue_.push_front({event});  // resolved now: delivered as it stands
        event = synthesized_.front();
        synthesized_.pop_front();
    }
    return true;
}

// While a caption drag runs, the pointer moves the window instead of reaching it; the
// release ends the drag with a Moved event.
bool NullPlatform::followDrag(const Event& raw) {
    if (!dragWindow_) return false;
    WindowState* state = find(*dragWindow_);
    if (state == nullptr) {
        // The window was destroyed during the drag: the drag is forgotten and this event takes the
        // ordinary way.
        dragWindow_.reset();
        return false;
    }
    const int dx = raw.screenPosition.x - dragLast_.x;
    const int dy = raw.screenPosition.y - dragLast_.y;
    state->bounds = state->bounds.offset(dx, dy);
    // Each step is measured from the one before: from (10, 10) to (15, 12) the window moves by 5
    // and 2. Without this update earlier steps would be added again.
    dragLast_ = raw.screenPosition;
    followDpi(*dragWindow_, *state);
    if (raw.type == EventType::MouseUp) {
        synthesized_.push_back({.type = EventType::Moved,
                                .window = *dragWindow_,
                                .position = state->bounds.topLeft()});
        dragWindow_.reset();
        // The release never reaches the code in resolvePointer that frees the grab, so it is freed
        // here; otherwise later pointer events would still go to this window.
        pointerGrab_ = 0;
    }
    return true;
}

// Windows

WindowHandle NullPlatform::createWindow(const WindowOptions& options) {
    const WindowHandle handle = nextHandle_++;
    WindowState& state = windows_[handle];
    state.options = options;
    state.bounds = options.bounds;
    state.content = Bitmap(options.bounds.width(), options.bounds.height());
    state.dpi = dpiAt(options.bounds);
    order_.push_back(handle);
    return handle;
}

int NullPlatform::windowDpi(WindowHandle window) {
    const WindowState* state = find(window);
    return state != nullptr ? state->dpi : dpi_;
}

int NullPlatform::dpiAt(const Rect& bounds) const {
    // A window across two monitors belongs to the one with its centre: spanning 1800 to 2200 with
    // the border at 1920, its centre 2000 lies on the right one.
    const Point centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    for (const Monitor& monitor : monitors_)
        if (monitor.area.contains(centre)) return monitor.dpi;
    return dpi_;
}

void NullPlatform::followDpi(WindowHandle handle, WindowState& state) {
    const int dpi = dpiAt(state.bounds);
    // Moves within one dpi stay silent, so crossing to a monitor of equal dpi sends no event.
    if (dpi == state.dpi) return;
    state.dpi = dpi;
    synthesized_.push_back({.type = EventType::DpiChanged,
                            .window = handle,
                            .position = state.bounds.topLeft(),
                            .dpi = dpi});
}

// Clears the references to the window, so no later event goes to a dead handle. Unlike hideWindow
// it sends no Deactivated and passes the focus to no other window. A running drag is dropped by
// followDrag at the next pointer event.
void NullPlatform::destroyWindow(WindowHandle window) {
    windows_.erase(window);
    std::erase(order_, window);
    if (active_ == window) active_ = 0;
    if (pointerGrab_ == window) pointerGrab_ = 0;
    if (pointerWindow_ == window) pointerWindow_ = 0;
    if (hotKeyWindow_ == window) hotKey_.reset();
    if (overlay_ == window || overlayAbove_ == window) overlay_ = overlayAbove_ = 0;
}

// Puts the window on top of its band without giving it the focus. One already visible is not
// raised again.
void NullPlatform::showWindow(WindowHandle window) {
    WindowState* state = find(window);
    if (state == nullptr || state->visible) return;
    state->visible = true;
    raise(window);
}

void NullPlatform::hideWindow(WindowHandle window) {
    WindowState* state = find(window);
    if (state == nullptr || !state->visible) return;
    // Cleared before stackingOrder is asked, so that the window cannot be chosen as its own
    // successor and the topmost one left takes the focus.
    state->visible = false;
    if (active_ == window) {
        const std::vector<WindowHandle> order = stackingOrder();
        setActive(order.empty() ? 0 : order.back());
    }
}

void NullPlatform::moveWindow(WindowHandle window, Point topLeft) {
    WindowState* state = find(window);
    if (state == nullptr || state->bounds.topLeft() == topLeft) return;
    state->bounds = Rect::FromSize(topLeft, state->bounds.size());
    // Moved is queued before any DpiChanged; at the end of a drag DpiChanged comes first.
    synthesized_.push_back({.type = EventType::Moved, .window = window, .position = topLeft});
    followDpi(window, *state);
}

void NullPlatform::resizeWindow(WindowHandle window, Size size) {
    WindowState* state = find(window);
    if (state == nullptr || state->bounds.size() == size) return;
    state->bounds = Rect::FromSize(state->bounds.topLeft(), size);
    // The old picture is lost, and the window is blank until the program presents again. No event
    // reports the new size.
    state->content = Bitmap(size.width, size.height);
}

Point NullPlatform::windowPosition(WindowHandle window) {
    const WindowState* state = find(window);
    return state ? state->bounds.topLeft() : Point{};
}

void NullPlatform::activateWindow(WindowHandle window) {
    WindowState* state = find(window);
    if (state == nullptr || !state->visible || state->options.kind == WindowKind::ToolTip) return;
    raise(window);
    setActive(window);
}

// Only remembers the pair; stackingOrder applies it while both are shown. A later call replaces
// it, so one overlay is placed at a time.
void NullPlatform::placeOverlayBelow(WindowHandle overlay, WindowHandle above) {
    if (find(overlay) == nullptr || find(above) == nullptr) return;
    overlay_ = overlay;
    overlayAbove_ = above;
}

void NullPlatform::present(WindowHandle window, const Bitmap& content, const Rect& dirty) {
    WindowState* state = find(window);
    if (state == nullptr) return;
    // Clipped to both bitmaps, as the picture may differ in size from the window, and a copy past
    // either would leave its row. The call is counted even when nothing remains to copy.
    const Rect area = dirty.intersected(content.bounds()).intersected(state->content.bounds());
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(content.row(y) + area.left, area.width(), state->content.row(y) + area.left);
    ++state->presentCount;
}

void NullPlatform::setCursor(WindowHandle window, PointerShape shape) {
    if (WindowState* state = find(window)) state->cursor = shape;
}

// From the next pointer event on, the window follows the pointer, measured from the given point,
// until the button is released.
void NullPlatform::beginCaptionDrag(WindowHandle window, Point screenPoint) {
    if (find(window) == nullptr) return;
    dragWindow_ = window;
    dragLast_ = screenPoint;
    ++drags_;
}

// Screen

// Clamped to the screen; a failure leaves the target empty.
bool NullPlatform::captureScreen(const Rect& area, Bitmap& target) {
    if (failCapture) {
        target = Bitmap();
        return false;
    }
    // Counts a capture that misses the screen too, but not one that failCapture stopped.
    ++captures_;
    // Clipped in screen coordinates, then shifted to those of the picture: with the origin at
    // (-1280, 0), an area starting at (-1280, 0) is read from (0, 0).
    const Rect clamped = area.intersected(virtualScreen()).offset(-origin_.x, -origin_.y);
    if (clamped.empty()) {
        target = Bitmap();
        return false;
    }
    const Bitmap picture = composite();
    target.resize(clamped.width(), clamped.height());
    for (int y = 0; y < clamped.height(); ++y)
        std::copy_n(picture.row(clamped.top + y) + clamped.left, clamped.width(), target.row(y));
    return true;
}

// Clipboard, hot key, tray, links

bool NullPlatform::setClipboardText(std::string_view utf8) {
    clipboard_ = utf8;
    ++clipboardWrites_;
    return true;
}

bool NullPlatform::registerHotKey(WindowHandle window, HotKey key) {
    // A refusal leaves an earlier registration as it was. There is one hot key in all, so a
    // success replaces it, whichever window held it.
    if (hotKeyHeldElsewhere) return false;
    hotKey_ = key;
    hotKeyWindow_ = window;
    return true;
}

void NullPlatform::unregisterHotKey(WindowHandle window) {
    // A window that does not hold the key cannot release it for another.
    if (hotKeyWindow_ == window) hotKey_.reset();
}

// The wish, hint and picture are kept even when no tray host runs and the call returns false, so
// setTrayHostRunning can add the icon later.
bool NullPlatform::addTrayIcon(const IconPainter& icon, std::string_view hint) {
    trayWanted_ = true;
    trayHint_ = hint;
    trayIcon_ = icon ? icon(trayIconSize) : Bitmap();
    if (trayHostRunning_) ++trayAdds_;
    return trayHostRunning_;
}

void NullPlatform::removeTrayIcon() {
    trayWanted_ = false;
}

void NullPlatform::setTrayHostRunning(bool running) {
    // Counted only when the host goes from stopped to running, so a repeated call with true adds
    // nothing.
    if (running && !trayHostRunning_ && trayWanted_) ++trayAdds_;  // the backend docks again
    trayHostRunning_ = running;
}

void NullPlatform::restartTrayHost() {
    setTrayHostRunning(false);
    setTrayHostRunning(true);
}

bool NullPlatform::openLink(std::string_view url) {
    if (refuseLinks) return false;
    openedLinks_.emplace_back(url);
    return true;
}

}  // namespace huevista
