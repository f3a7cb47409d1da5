// The Wayland backend of the platform interface: one connection to the compositor shared
// by the windows (layer surfaces), the outputs, the input, the screen copy and the
// clipboard; the desktop's services on the session bus (dbus/) give the tray, the hot key
// and links where the desktop has them. Waiting blocks in poll() on the connection and the
// bus, bounded by the earliest timer.

#include "platform/wayland/wayland_platform.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/dbus/session_services.h"
#include "platform/event_queue.h"
#include "platform/link_policy.h"
#include "platform/text/first_frame_settle.h"
#include "platform/text/freetype_text.h"
#include "platform/unix/open_link.h"
#include "platform/unix/pick_requests.h"
#include "platform/unix/timers.h"
#include "platform/wayland/wayland_capture.h"
#include "platform/wayland/wayland_clipboard.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_cursor.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/wayland/wayland_windows.h"

namespace huevista {
namespace {

using namespace wayland;

class WaylandPlatform final : public Platform {
  public:
    explicit WaylandPlatform(std::unique_ptr<Connection> connection)
        : connection_(std::move(connection)),
          outputs_(connection_->xdgOutputManager()),
          windows_(*connection_, outputs_),
          cursor_(connection_->compositor(), connection_->shm()),
          input_(connection_->seat(), windows_, cursor_, queue_),
          capture_(*connection_, outputs_),
          clipboard_(connection_->dataDeviceManager(), connection_->seat()) {
        // A program reading the clipboard may go away mid-write.
        std::signal(SIGPIPE, SIG_IGN);
        connection_->outputAdded = [this](wl_output* output, std::uint32_t name) {
            outputs_.add(output, name);
        };
        connection_->outputRemoved = [this](std::uint32_t name) { outputs_.remove(name); };
        connection_->bindOutputs();
        // Two round trips: the outputs' descriptions, then what they asked for in turn.
        connection_->roundtrip();
        connection_->roundtrip();
        scale_ = outputs_.scale();
        outputs_.changed = [this] {
            windows_.replace();
            Event event;
            event.type = EventType::DisplayChanged;
            queue_.push(event);
            // The program draws at 96 dpi times the scale: a new scale is a new dpi.
            if (outputs_.scale() == scale_) return;
            scale_ = outputs_.scale();
            windows_.reportDpi(dpi(), queue_);
        };
        std::string error;
        services_ = dbus::SessionServices::Connect(error);
    }

    ~WaylandPlatform() override { outputs_.changed = nullptr; }

    bool ready() const { return !outputs_.ready().empty(); }

    WindowHandle createWindow(const WindowOptions& options) override {
        return windows_.create(options);
    }
    void destroyWindow(WindowHandle window) override {
        if (window == hotKeyWindow_) unregisterHotKey(window);
        windows_.destroy(window);
    }
    void showWindow(WindowHandle window) override { windows_.show(window); }
    void hideWindow(WindowHandle window) override { windows_.hide(window); }
    void moveWindow(WindowHandle window, Point topLeft) override {
        windows_.move(window, topLeft, queue_);
    }
    void resizeWindow(WindowHandle window, Size size) override { windows_.resize(window, size); }
    Point windowPosition(WindowHandle window) override { return windows_.position(window); }
    // Layer surfaces are not raised by their clients; the keyboard goes to the one the user
    // clicks, or to the one the program activates as far as the compositor allows.
    void activateWindow(WindowHandle window) override { windows_.activate(window); }
    void placeOverlayBelow(WindowHandle overlay, WindowHandle above) override {
        windows_.placeOverlayBelow(overlay, above);
    }
    void present(WindowHandle window, const Bitmap& content, const Rect& dirty) override {
        windows_.present(window, content, dirty);
        settle_.framePresented();
    }
    void setCursor(WindowHandle window, PointerShape shape) override {
        input_.setShape(window, shape);
    }
    void beginCaptionDrag(WindowHandle window, Point screenPoint) override {
        input_.beginDrag(window, screenPoint);
    }

    bool waitEvent(Event& event) override {
        while (!pollEvent(event)) {
            if (settle_.due()) {
                if (text_) SettleFonts(*text_, queue_);
                continue;  // it may have queued an event
            }
            if (!connection_->wait(settle_.waitLimit(timers_.millisecondsToNext()),
                                   {services_ ? services_->fd() : -1, pickRequests_.fd()}))
                return false;
        }
        return true;
    }

    bool pollEvent(Event& event) override {
        if (services_) services_->dispatch(queue_);
        if (pickRequests_.take()) {  // `huevista --pick`, as the hot key
            Event pick;
            pick.type = EventType::HotKey;
            queue_.push(pick);
        }
        connection_->dispatchPending();
        windows_.commitWaiting();
        timers_.queueDue(queue_);
        if (queue_.empty()) connection_->wait(0);
        return queue_.pop(event);
    }

    void setTimer(int id, int milliseconds) override { timers_.set(id, milliseconds); }
    void killTimer(int id) override { timers_.kill(id); }

    Size desktopSize() override {
        const std::vector<Monitor> all = outputs_.monitors();
        return all.empty() ? Size{} : all.front().area.size();
    }
    Rect virtualScreen() override { return outputs_.virtualScreen(); }
    std::vector<Monitor> monitors() override { return outputs_.monitors(); }
    // Wayland tells a client where the pointer is only over its own surfaces.
    Point pointerPosition() override { return input_.pointerPosition(); }
    int dpi() override { return 96 * outputs_.scale(); }
    int windowDpi(WindowHandle) override { return dpi(); }
    Bitmap createBitmap(Size size) override { return Bitmap(size.width, size.height); }
    bool captureScreen(const Rect& area, Bitmap& target) override {
        captureProblem_.clear();
        return capture_.capture(area, target, captureProblem_);
    }
    std::string captureProblem() override { return captureProblem_; }

    TextEngine& text() override {
        // The first frame is drawn with the faces expected, confirmed once it is up.
        if (!text_) text_ = CreateFreeTypeTextEngineForFirstFrame();
        return *text_;
    }

    bool setClipboardText(std::string_view utf8) override {
        const bool set = clipboard_.setText(utf8, input_.lastSerial());
        wl_display_flush(connection_->display());
        return set;
    }

    // Only the desktop's GlobalShortcuts portal gives a Wayland client a system-wide key.
    bool registerHotKey(WindowHandle window, HotKey key) override {
        if (!services_ || !services_->hasGlobalShortcuts() || !services_->bindHotKey(key))
            return false;
        hotKeyWindow_ = window;
        return true;
    }
    void unregisterHotKey(WindowHandle window) override {
        if (window != hotKeyWindow_ || hotKeyWindow_ == 0) return;
        services_->releaseHotKey();
        hotKeyWindow_ = 0;
    }
    HotKeyReach hotKeyReach() override {
        return services_ && services_->hasGlobalShortcuts() ? HotKeyReach::Everywhere
                                                            : HotKeyReach::CommandOnly;
    }

    bool addTrayIcon(const IconPainter& icon, std::string_view hint) override {
        return services_ && services_->showTrayIcon(icon, hint);
    }
    void removeTrayIcon() override {
        if (services_) services_->hideTrayIcon();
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
        // The compositor must hear of what the program did before the wait (a window
        // hidden before a capture, say).
        wl_display_flush(connection_->display());
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

  private:
    std::unique_ptr<Connection> connection_;
    EventQueue queue_;
    Outputs outputs_;
    Windows windows_;
    Cursor cursor_;
    Input input_;
    Capture capture_;
    Clipboard clipboard_;
    Timers timers_;
    PickRequests pickRequests_;
    std::unique_ptr<FreeTypeTextEngine> text_;
    FirstFrameSettle settle_;
    std::unique_ptr<dbus::SessionServices> services_;
    WindowHandle hotKeyWindow_ = 0;
    int scale_ = 1;
    std::string captureProblem_;
};

}  // namespace

std::unique_ptr<Platform> CreateWaylandPlatform(std::string& error) {
    auto connection = Connection::Open(error);
    if (!connection) return nullptr;
    auto platform = std::make_unique<WaylandPlatform>(std::move(connection));
    if (!platform->ready()) {
        error = "the Wayland compositor shows no output";
        return nullptr;
    }
    return platform;
}

}  // namespace huevista
