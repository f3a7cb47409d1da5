#pragma once

// The headless desktop: a whole desktop in memory for tests.
// - a screen Bitmap the test sets, with the visible windows composited over it in
//   stacking order (always-on-top windows above the rest, an overlay shown above those
//   until placeOverlayBelow puts it below its window, tool tips above everything), so a
//   capture taken after hiding a window does not contain it;
// - scripted input, delivered as a window system would: the pointer goes to the topmost
//   window under it (or to the window that holds the pressed button), keys to the active
//   window; a caption drag moves its window with the scripted pointer;
// - recorded clipboard, hot key, tray icon, opened links and sleeps;
// - virtual time for timers: it passes only where the script says (elapse) and while
//   the program sleeps, so a test of a delay neither waits for it nor depends on the
//   machine's speed;
// - failures to switch on: capture fails, the hot key is held by another program, no
//   tray host, links refused.
// waitEvent returns false once the script is used up, so a message loop under test ends.
// settle() marks where the user waits for the program to become idle: pollEvent (a drain
// inside a handler) stops there, waitEvent (the idle message loop) goes on. elapse()
// is such a mark too, where time passes as well: the timers due meanwhile fire in order,
// each at its moment, before what the script says next.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace huevista {

class NullPlatform final : public Platform {
  public:
    struct WindowState {
        WindowOptions options;
        Rect bounds;  // client area in screen coordinates
        bool visible = false;
        Bitmap content;  // what the window last presented
        PointerShape cursor = PointerShape::Arrow;
        int presentCount = 0;
        int dpi = 96;
    };

    explicit NullPlatform(Size screenSize = {1280, 800});
    NullPlatform(Size screenSize, std::unique_ptr<TextEngine> text);
    ~NullPlatform() override;

    // The desktop behind all windows: the picture of the virtual screen, its top-left at
    // `origin` (negative where a monitor lies left of or above the primary).
    Bitmap& screen() { return screen_; }
    void setScreen(Bitmap screen, Point origin = {});
    // The monitors. Until a test sets them, one primary monitor shows the whole screen at
    // the system's dpi.
    void setMonitors(std::vector<Monitor> monitors);
    // Display scale: the system's dpi, and each monitor's own. A window takes the dpi of
    // the monitor that holds its centre; when the program or a drag moves it onto
    // another, a DpiChanged event tells it, as Windows does.
    void setDpi(int dpi);
    // The screen as the user sees it now: the desktop and the visible windows on it.
    Bitmap composite() const;

    const WindowState* window(WindowHandle handle) const;
    std::vector<WindowHandle> stackingOrder() const;  // visible windows, bottom to top
    WindowHandle activeWindow() const { return active_; }
    WindowHandle windowAt(Point screenPoint) const;

    // Scripted input, queued in order; screen coordinates.
    void moveMouse(Point to);
    void pressMouse(Point at, MouseButton button = MouseButton::Left);
    void releaseMouse(Point at, MouseButton button = MouseButton::Left);
    void click(Point at);
    void pressKey(Key key, unsigned modifiers = 0, char32_t character = 0);
    void pressCharacter(char32_t character, unsigned modifiers = 0);
    void pressHotKey();
    void clickTrayIcon();
    // The pointer over the tray icon at a screen point, and leaving it, as a tray that
    // shows no hint of its own reports them.
    void hoverTrayIcon(Point at);
    void leaveTrayIcon();
    void minimize(WindowHandle handle);
    void requestClose(WindowHandle handle);
    void post(const Event& event) { queue_.push_back({event}); }
    // What follows happens only once the program waits for input again.
    void settle() { queue_.push_back({{}, Scripted::Settle}); }
    // The user waits: `milliseconds` of virtual time pass once the program is idle.
    void elapse(int milliseconds) { queue_.push_back({{}, Scripted::Elapse, milliseconds}); }
    // Virtual time since the desktop started, in milliseconds.
    long long clock() const { return clock_; }
    bool timerRunning(int id) const { return timers_.count(id) != 0; }
    std::size_t pendingEvents() const;

    // What the program did.
    const std::string& clipboard() const { return clipboard_; }
    int clipboardWrites() const { return clipboardWrites_; }
    std::optional<HotKey> registeredHotKey() const { return hotKey_; }
    WindowHandle hotKeyWindow() const { return hotKeyWindow_; }
    bool trayIconShown() const { return trayWanted_ && trayHostRunning_; }
    bool trayIconWanted() const { return trayWanted_; }
    const std::string& trayHint() const { return trayHint_; }
    int trayIconAdds() const { return trayAdds_; }
    // The tray's icon, drawn at the size the tray asks for.
    const Bitmap& trayIcon() const { return trayIcon_; }
    int trayIconSize = 16;
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }
    int sleptMilliseconds() const { return slept_; }
    int captures() const { return captures_; }
    int captureDrags() const { return drags_; }

    // Failures and events of the environment.
    bool failCapture = false;
    std::string captureFailure;  // what captureProblem says after a failed capture
    bool hotKeyHeldElsewhere = false;
    // As in a Wayland session without global shortcuts (WithFocus), or on a compositor with
    // no keys for programs at all (CommandOnly: no key registers).
    HotKeyReach keyReach = HotKeyReach::Everywhere;
    bool refuseLinks = false;
    void setTrayHostRunning(bool running);
    void restartTrayHost();

    // Platform
    WindowHandle createWindow(const WindowOptions& options) override;
    void destroyWindow(WindowHandle window) override;
    void showWindow(WindowHandle window) override;
    void hideWindow(WindowHandle window) override;
    void moveWindow(WindowHandle window, Point topLeft) override;
    void resizeWindow(WindowHandle window, Size size) override;
    Point windowPosition(WindowHandle window) override;
    void activateWindow(WindowHandle window) override;
    void placeOverlayBelow(WindowHandle overlay, WindowHandle above) override;
    void present(WindowHandle window, const Bitmap& content, const Rect& dirty) override;
    void setCursor(WindowHandle window, PointerShape shape) override;
    void beginCaptionDrag(WindowHandle window, Point screenPoint) override;
    bool waitEvent(Event& event) override;
    bool pollEvent(Event& event) override;
    void setTimer(int id, int milliseconds) override;
    void killTimer(int id) override;
    Size desktopSize() override;
    Rect virtualScreen() override { return Rect::FromSize(origin_, screen_.size()); }
    std::vector<Monitor> monitors() override { return monitors_; }
    Point pointerPosition() override { return pointer_; }
    int dpi() override { return dpi_; }
    int windowDpi(WindowHandle window) override;
    Bitmap createBitmap(Size size) override { return Bitmap(size.width, size.height); }
    bool captureScreen(const Rect& area, Bitmap& target) override;
    std::string captureProblem() override { return failCapture ? captureFailure : ""; }
    TextEngine& text() override { return *text_; }
    bool setClipboardText(std::string_view utf8) override;
    bool registerHotKey(WindowHandle window, HotKey key) override;
    void unregisterHotKey(WindowHandle window) override;
    HotKeyReach hotKeyReach() override { return keyReach; }
    bool addTrayIcon(const IconPainter& icon, std::string_view hint) override;
    void removeTrayIcon() override;
    bool openLink(std::string_view url) override;
    void sleep(int milliseconds) override;

  private:
    WindowState* find(WindowHandle handle);
    void raise(WindowHandle handle);
    void setActive(WindowHandle handle);
    void queuePointer(EventType type, Point screenPoint, MouseButton button);
    bool deliverNext(Event& event, bool passSettles);
    bool passTime(int& milliseconds);
    bool takeDueTimer(Event& event);
    bool resolvePointer(Event& event);
    bool followDrag(const Event& raw);
    int dpiAt(const Rect& bounds) const;
    void followDpi(WindowHandle handle, WindowState& state);

    void followScreen();

    Bitmap screen_;
    Point origin_;  // of the screen's picture
    int dpi_ = 96;
    std::vector<Monitor> monitors_;
    bool monitorsSet_ = false;  // by the test; else one monitor follows the screen
    Point pointer_;
    std::unique_ptr<TextEngine> text_;
    std::map<WindowHandle, WindowState> windows_;
    std::vector<WindowHandle> order_;  // bottom to top, hidden windows included
    WindowHandle nextHandle_ = 1;
    WindowHandle active_ = 0;
    WindowHandle pointerGrab_ = 0;  // the window that holds the pressed button
    WindowHandle overlay_ = 0;      // placed below overlayAbove_ while both are shown
    WindowHandle overlayAbove_ = 0;
    struct Scripted {
        Event event;
        enum Kind { Input, Settle, Elapse } kind = Input;
        int milliseconds = 0;  // Elapse: what is left of the wait
    };
    std::deque<Scripted> queue_;     // the script; pointer events carry screen positions only
    std::deque<Event> synthesized_;  // what the desktop itself says (focus, leave), first
    WindowHandle pointerWindow_ = 0;

    std::optional<WindowHandle> dragWindow_;
    Point dragLast_;
    int drags_ = 0;

    std::string clipboard_;
    int clipboardWrites_ = 0;
    std::optional<HotKey> hotKey_;
    WindowHandle hotKeyWindow_ = 0;
    bool trayWanted_ = false;
    bool trayHostRunning_ = true;
    std::string trayHint_;
    Bitmap trayIcon_;
    int trayAdds_ = 0;
    std::vector<std::string> openedLinks_;
    int slept_ = 0;
    long long clock_ = 0;
    struct Due {
        long long at = 0;
        long long order = 0;  // timers due at the same moment fire in the order set
    };
    std::map<int, Due> timers_;
    long long timersSet_ = 0;
    int captures_ = 0;
};

}  // namespace huevista
