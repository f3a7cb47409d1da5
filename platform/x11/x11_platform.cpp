// The X11 backend of the platform interface: one connection shared by the windows, the
// screen, the clipboard, the hot keys and the tray icon; each X event goes to the part it
// belongs to. Waiting blocks in poll() on the connection, so an idle program never wakes
// but for its timers (platform/unix/timers.h), which bound the wait.
// A change of the screen's size or of its monitors is reported as DisplayChanged.
// On XWayland in a Wayland session the screen's pixels, the system-wide key, the tray and
// links come from the desktop's services on the session bus instead (dbus/).

#include "platform/x11/x11_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "platform/dbus/screenshot_picture.h"
#include "platform/dbus/session_services.h"
#include "platform/event_queue.h"
#include "platform/first_frame_gate.h"
#include "platform/link_policy.h"
#include "platform/text/first_frame_settle.h"
#include "platform/text/freetype_text.h"
#include "platform/unix/open_link.h"
#include "platform/unix/pick_requests.h"
#include "platform/unix/timers.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkey.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_session.h"
#include "platform/x11/x11_settings.h"
#include "platform/x11/x11_trace.h"
#include "platform/x11/x11_tray.h"
#include "platform/x11/x11_window.h"

namespace huevista {
namespace {

using namespace x11;

class X11Platform final : public Platform {
  public:
    X11Platform(const std::shared_ptr<Connection>& connection,
                std::unique_ptr<FreeTypeTextEngine> text)
        : connection_(connection),
          windows_(connection),
          screen_(connection),
          monitors_(connection),
          settings_(connection),
          clipboard_(connection),
          hotKeys_(connection),
          tray_(connection),
          text_(std::move(text)),
          rootSize_(screen_.sizeAtConnection()) {
        // The root's structure: changes of the screen and its monitors, tray hosts and settings
        // managers announcing themselves (MANAGER); its substructure: top-level windows changing
        // places in the stack; its properties: the resources (Xft.dpi) changing.
        XSelectInput(connection_->display(), connection_->root(),
                     StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
        XFlush(connection_->display());
        if (InWaylandSession(connection_->display())) connectToSession();
    }

    ~X11Platform() override {
        XSelectInput(connection_->display(), connection_->root(), NoEventMask);
    }

    WindowHandle createWindow(const WindowOptions& options) override {
        return windows_.create(options);
    }
    void destroyWindow(WindowHandle window) override {
        if (pendingKey_ && pendingKey_->window == window) pendingKey_.reset();
        hotKeys_.unregisterKey(window);
        windows_.destroy(window);
    }
    void showWindow(WindowHandle window) override {
        windows_.show(window);
        firstFrame_.windowShown();
    }
    // Mapped first: the window manager frames and maps the window while the program paints
    // it, and the picture goes to the server once, at the first Expose.
    bool showsBeforePainting() const override { return true; }
    void hideWindow(WindowHandle window) override { windows_.hide(window); }
    void moveWindow(WindowHandle window, Point topLeft) override { windows_.move(window, topLeft); }
    void resizeWindow(WindowHandle window, Size size) override { windows_.resize(window, size); }
    Point windowPosition(WindowHandle window) override { return windows_.position(window); }
    void activateWindow(WindowHandle window) override { windows_.activate(window); }
    void placeOverlayBelow(WindowHandle overlay, WindowHandle above) override {
        windows_.placeOverlayBelow(overlay, above);
    }
    void present(WindowHandle window, const Bitmap& content, const Rect& dirty) override {
        windows_.present(window, content, dirty);
    }
    void setCursor(WindowHandle window, PointerShape shape) override {
        windows_.setCursor(window, shape);
    }
    void beginCaptionDrag(WindowHandle window, Point screenPoint) override {
        windows_.beginCaptionDrag(window, screenPoint);
    }

    bool waitEvent(Event& event) override {
        while (!pollEvent(event)) {
            if (settle_.due()) {
                SettleFonts(*text_, queue_);
                continue;  // it may have queued an event
            }
            connection_->waitForInput(settle_.waitLimit(timers_.millisecondsToNext()),
                                      {services_ ? services_->fd() : -1, pickRequests_.fd()});
        }
        return true;
    }

    bool pollEvent(Event& event) override {
        Display* display = connection_->display();
        if (firstFrame_.open()) startDeferred();
        windows_.finishFirstFrames(queue_);
        if (services_) services_->dispatch(queue_);
        if (pickRequests_.take()) {  // `huevista --pick`, as the hot key
            Event pick;
            pick.type = EventType::HotKey;
            queue_.push(pick);
        }
        timers_.queueDue(queue_);
        for (;;) {
            // A queued mouse move may still be overtaken by a later one: read what the
            // server has sent before handing it out.
            if (!queue_.empty() && (queue_.front().type != EventType::MouseMove ||
                                    XEventsQueued(display, QueuedAfterReading) == 0))
                return queue_.pop(event);
            if (XPending(display) == 0) return queue_.pop(event);
            XEvent xevent;
            XNextEvent(display, &xevent);
            dispatch(xevent);
        }
    }

    void setTimer(int id, int milliseconds) override { timers_.set(id, milliseconds); }
    void killTimer(int id) override { timers_.kill(id); }

    Size desktopSize() override { return screen_.desktopSize(); }
    Rect virtualScreen() override { return screen_.virtualScreen(); }
    std::vector<Monitor> monitors() override {
        std::vector<Monitor> monitors = monitors_.query(screen_.virtualScreen());
        arrangement_ = monitors;
        for (Monitor& monitor : monitors)
            monitor.dpi = settings_.dpi();
        return monitors;
    }
    Point pointerPosition() override { return screen_.pointerPosition(); }
    int dpi() override { return settings_.dpi(); }
    // One dpi for every window: X11 has no per-monitor setting.
    int windowDpi(WindowHandle) override { return settings_.dpi(); }
    Bitmap createBitmap(Size size) override { return screen_.createBitmap(size); }
    bool captureScreen(const Rect& area, Bitmap& target) override {
        captureProblem_.clear();
        return services_ ? captureFromDesktop(area, target) : screen_.capture(area, target);
    }
    std::string captureProblem() override { return captureProblem_; }

    TextEngine& text() override { return *text_; }

    bool setClipboardText(std::string_view utf8) override { return clipboard_.setText(utf8); }

    bool registerHotKey(WindowHandle window, HotKey key) override {
        keyFromDesktop_ = services_ && services_->hasGlobalShortcuts();
        if (keyFromDesktop_) return services_->bindHotKey(key);
        if (firstFrame_.beforeFirstWindow() || (pendingKey_ && pendingKey_->window == window)) {
            // Grabbed once the first frame is up (startDeferred): a key another program
            // holds is told then, with HotKeyTaken.
            hotKeys_.unregisterKey(window);
            pendingKey_ = PendingKey{window, key};
            return true;
        }
        return hotKeys_.registerKey(window, key);
    }
    void unregisterHotKey(WindowHandle window) override {
        if (keyFromDesktop_) services_->releaseHotKey();
        if (pendingKey_ && pendingKey_->window == window) pendingKey_.reset();
        hotKeys_.unregisterKey(window);
    }
    // XWayland hands our grab the key only while one of our windows has the focus.
    HotKeyReach hotKeyReach() override {
        return services_ && !keyFromDesktop_ ? HotKeyReach::WithFocus : HotKeyReach::Everywhere;
    }

    // A Wayland desktop's panel shows StatusNotifierItems; the XEmbed tray stays for
    // X11 sessions and for desktops without a watcher.
    bool addTrayIcon(const IconPainter& icon, std::string_view hint) override {
        trayFromDesktop_ = services_ && services_->showTrayIcon(icon, hint);
        if (trayFromDesktop_) return true;
        // Docked once the first frame is up; the latest asked for by then wins.
        if (firstFrame_.beforeFirstWindow() || pendingTray_) {
            pendingTray_ = PendingTray{icon, std::string(hint)};
            return true;
        }
        return tray_.add(icon, hint);
    }
    void removeTrayIcon() override {
        pendingTray_.reset();
        if (trayFromDesktop_) services_->hideTrayIcon();
        tray_.remove();
    }

    bool openLink(std::string_view url) override {
        if (!IsOpenableLink(url)) return false;
        if (services_) {
            using LinkAnswer = dbus::SessionServices::LinkAnswer;
            const LinkAnswer answer = services_->openLink(url);
            if (answer != LinkAnswer::Unavailable) return answer == LinkAnswer::Opened;
        }
        return OpenLink(url);
    }

    void sleep(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

  private:
    // The hot key and the tray icon the program asked for before it showed a window: the
    // grab and its check, the tray's owner, its visual and the docking are round trips the
    // first window's mapping need not wait for. They go once the first frame is up, or at
    // once when no window is shown.
    void startDeferred() {
        if (pendingTray_) {
            const PendingTray tray = std::move(*pendingTray_);
            pendingTray_.reset();
            tray_.add(tray.icon, tray.hint);
        }
        if (pendingKey_) {
            const PendingKey key = *pendingKey_;
            pendingKey_.reset();
            if (!hotKeys_.registerKey(key.window, key.key)) {
                Event taken;
                taken.type = EventType::HotKeyTaken;
                taken.window = key.window;
                queue_.push(taken);
            }
        }
    }

    void connectToSession() {
        std::string error;
        services_ = dbus::SessionServices::Connect(error);
        if (!services_)
            std::fprintf(stderr,
                         "huevista: in a Wayland session, but %s: the screen, the hot key and "
                         "the tray are only what XWayland offers\n",
                         error.c_str());
    }

    bool captureFromDesktop(const Rect& area, Bitmap& target) {
        using Answer = dbus::CaptureAnswer;
        Bitmap desktop;
        switch (services_->capture(desktop)) {
            case Answer::Captured:
                dbus::MapOntoScreen(desktop, screen_.virtualScreen(), area, target);
                return true;
            case Answer::Refused:
                captureProblem_ = "The desktop did not allow Huevista to read the screen.";
                return false;
            case Answer::NoAnswer:
                captureProblem_ = "The desktop did not answer in time when asked for the screen.";
                return false;
            case Answer::Failed:
                captureProblem_ = "The desktop could not take a picture of the screen.";
                return false;
            case Answer::Unavailable:
                break;
        }
        // XWayland's root shows none of the Wayland windows: black is no picture of them.
        if (screen_.capture(area, target) && !AllBlack(target)) return true;
        captureProblem_ = "This desktop does not let Huevista read the screen.";
        return false;
    }

    static bool AllBlack(const Bitmap& picture) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0) return false;
        return true;
    }

    void dispatch(XEvent& event) {
        if (TraceRequested()) TraceEvent(event);
        if (event.type == Expose) {  // handed out, and so presented, next
            firstFrame_.framePresented();
            settle_.framePresented();
        }
        connection_->noteTime(event);
        connection_->noteWindowManagerEvent(event);
        // The settings manager's window may be another part's concern too: no return.
        if (settings_.handle(event)) windows_.reportDpi(settings_.dpi(), queue_);
        if (hotKeys_.handle(event, queue_)) return;
        if (tray_.handle(event, queue_)) return;
        if (clipboard_.owns(event.xany.window)) {
            clipboard_.handle(event);
            return;
        }
        // The server tells the root of every RandR change, of its size, of a CRTC or of
        // the monitors set by hand, with a ConfigureNotify, though the size may be the same.
        if (event.type == ConfigureNotify && event.xconfigure.window == connection_->root()) {
            screenChanged({event.xconfigure.width, event.xconfigure.height});
            return;
        }
        windows_.handle(event, queue_);
    }

    void screenChanged(Size size) {
        bool changed = size != rootSize_;
        rootSize_ = size;
        // Monitors are compared only once the program has asked for them: until then it
        // holds no arrangement that could be out of date, and start-up stays free of the
        // round trips.
        if (arrangement_) {
            std::vector<Monitor> now = monitors_.query(Rect::FromSize({0, 0}, size));
            if (now != *arrangement_) {
                arrangement_ = std::move(now);
                changed = true;
            }
        }
        if (!changed) return;
        Event event;
        event.type = EventType::DisplayChanged;
        queue_.push(event);
    }

    std::shared_ptr<Connection> connection_;
    Windows windows_;
    Screen screen_;
    Monitors monitors_;
    DesktopSettings settings_;
    Clipboard clipboard_;
    HotKeys hotKeys_;
    Tray tray_;
    Timers timers_;
    PickRequests pickRequests_;
    std::unique_ptr<FreeTypeTextEngine> text_;
    FirstFrameGate firstFrame_;
    FirstFrameSettle settle_;
    // What was asked for before the first window was shown (startDeferred).
    struct PendingKey {
        WindowHandle window;
        HotKey key;
    };
    struct PendingTray {
        IconPainter icon;
        std::string hint;
    };
    std::optional<PendingKey> pendingKey_;
    std::optional<PendingTray> pendingTray_;
    // The desktop's services, only in a Wayland session.
    std::unique_ptr<dbus::SessionServices> services_;
    bool keyFromDesktop_ = false;
    bool trayFromDesktop_ = false;
    std::string captureProblem_;
    EventQueue queue_;
    Size rootSize_;
    // The monitors last handed out (their dpi aside), to tell a change of them.
    std::optional<std::vector<Monitor>> arrangement_;
};

}  // namespace

std::unique_ptr<Platform> CreateX11Platform(std::string& error) {
    // Made first: where it cannot expect the faces, its font configuration loads while the
    // display is opened and the first window goes up (freetype_text.cpp).
    return CreateX11Platform(error, CreateFreeTypeTextEngineForFirstFrame());
}

std::unique_ptr<Platform> CreateX11Platform(std::string& error,
                                            std::unique_ptr<FreeTypeTextEngine> text) {
    auto connection = Connection::Open(error);
    if (!connection) return nullptr;
    return std::make_unique<X11Platform>(connection, std::move(text));
}

}  // namespace huevista
