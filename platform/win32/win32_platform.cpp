// The Win32 backend of the platform interface: the program's windows, a hidden window
// for the clipboard, the tray icon and broadcasts, hot keys, the screen and the shell.
// Window procedures translate messages into queued Events; waitEvent blocks in
// MsgWaitForMultipleObjectsEx between PeekMessageW calls (MSDN: "Using Messages and Message
// Queues"), pollEvent uses PeekMessageW alone.
// Timers are the hidden window's (SetTimer with the program's id; the first WM_TIMER
// kills it, as ours fire once).
// Messages are dispatched without TranslateMessage: keys are read as virtual keys, and
// no WM_SYSCHAR means no beep for Alt+letter.

#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/event_queue.h"
#include "platform/first_frame_gate.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_dib.h"
#include "platform/win32/win32_hotkey.h"
#include "platform/win32/win32_link.h"
#include "platform/win32/win32_message_window.h"
#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_tray.h"
#include "platform/win32/win32_window.h"

namespace huevista {
namespace {

using namespace win32;

// The tray icon asked for at start is added this long after the first frame is presented.
// The shell takes some milliseconds over it (6 under Wine, and without a tray host Wine
// maps a tray window of its own), and Wine puts a window's pixels on the screen only when
// its thread next waits for messages: added at once, the icon came before the frame.
constexpr UINT kTrayIconAfterFirstFrame = 17;  // ms: a frame of a 60 Hz display
// Above every id the program gives its timers (an int).
constexpr UINT_PTR kTrayIconTimer = UINT_PTR{1} << 31;

class Win32Platform final : public Platform {
  public:
    Win32Platform() : windows_(queue_), tray_(queue_) {}

    ~Win32Platform() override { tray_.remove(); }

    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    bool start(std::string& error) {
        if (!windows_.registerClass(error) || !messages_.create(error)) return false;
        tray_.attach(messages_.hwnd());
        messages_.setHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (tray_.handle(message, wParam, lParam)) return true;
            if (message == WM_DISPLAYCHANGE) {
                queue_.push(Event{.type = EventType::DisplayChanged});
                return true;
            }
            if (message == WM_TIMER && wParam == kTrayIconTimer) {
                KillTimer(messages_.hwnd(), wParam);
                addPendingTrayIcon();
                return true;
            }
            if (message == WM_TIMER) {
                KillTimer(messages_.hwnd(), wParam);
                queue_.push(Event{.type = EventType::Timer, .timer = static_cast<int>(wParam)});
                return true;
            }
            return false;
        });
        return true;
    }

    WindowHandle createWindow(const WindowOptions& options) override {
        return windows_.create(options);
    }
    void destroyWindow(WindowHandle window) override {
        hotKeys_.unregisterKey(window);
        windows_.destroy(window);
    }
    void showWindow(WindowHandle window) override {
        windows_.show(window);
        firstFrame_.windowShown();
    }
    void hideWindow(WindowHandle window) override { windows_.hide(window); }
    void moveWindow(WindowHandle window, Point topLeft) override { windows_.move(window, topLeft); }
    void resizeWindow(WindowHandle window, Size size) override { windows_.resize(window, size); }
    Point windowPosition(WindowHandle window) override { return windows_.position(window); }
    void activateWindow(WindowHandle window) override { windows_.activate(window); }
    void placeOverlayBelow(WindowHandle overlay, WindowHandle above) override {
        windows_.placeBelow(overlay, above);
    }
    void present(WindowHandle window, const Bitmap& content, const Rect& dirty) override {
        windows_.present(window, content, dirty);
        if (firstFrame_.framePresented() && pendingTray_)
            SetTimer(messages_.hwnd(), kTrayIconTimer, kTrayIconAfterFirstFrame, nullptr);
    }
    void setCursor(WindowHandle window, PointerShape shape) override {
        windows_.setCursor(window, shape);
    }
    void beginCaptionDrag(WindowHandle window, Point screenPoint) override {
        windows_.beginCaptionDrag(window, screenPoint);
    }

    bool waitEvent(Event& event) override {
        if (firstFrame_.beforeFirstWindow()) addPendingTrayIcon();
        while (!queue_.pop(event)) {
            // Messages sent from other threads (the shell's tray clicks, broadcasts) are
            // handled inside PeekMessageW, which then returns without a message: their
            // events are in the queue now. GetMessageW would handle them the same way and
            // go on waiting for a posted message, which may be long in coming.
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) return false;
                DispatchMessageW(&message);
            } else if (queue_.empty()) {
                MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            }
        }
        return true;
    }

    void setTimer(int id, int milliseconds) override {
        SetTimer(messages_.hwnd(), static_cast<UINT_PTR>(id),
                 static_cast<UINT>(std::max(milliseconds, 0)), nullptr);
    }
    void killTimer(int id) override { KillTimer(messages_.hwnd(), static_cast<UINT_PTR>(id)); }

    bool pollEvent(Event& event) override {
        if (firstFrame_.beforeFirstWindow()) addPendingTrayIcon();
        while (!queue_.pop(event)) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));  // for waitEvent to see
                return false;
            }
            DispatchMessageW(&message);
        }
        return true;
    }

    Size desktopSize() override { return PrimaryScreenSize(); }
    Rect virtualScreen() override { return VirtualScreenRect(); }
    std::vector<Monitor> monitors() override { return Monitors(); }
    Point pointerPosition() override { return PointerPosition(); }
    int dpi() override { return SystemDpi(); }
    int windowDpi(WindowHandle window) override { return windows_.dpi(window); }
    Bitmap createBitmap(Size size) override { return CreateDibBitmap(size); }
    bool captureScreen(const Rect& area, Bitmap& target) override {
        return CaptureScreen(area, target);
    }
    std::string captureProblem() override { return {}; }

    TextEngine& text() override {
        if (!text_) text_ = CreateGdiTextEngine();
        return *text_;
    }

    bool setClipboardText(std::string_view utf8) override {
        return SetClipboardText(messages_.hwnd(), utf8);
    }

    bool registerHotKey(WindowHandle window, HotKey key) override {
        return hotKeys_.registerKey(window, windows_.hwnd(window), key);
    }
    void unregisterHotKey(WindowHandle window) override { hotKeys_.unregisterKey(window); }
    HotKeyReach hotKeyReach() override { return HotKeyReach::Everywhere; }

    // Asked for before the first window shows, the icon is added once that window's first
    // frame is up (kTrayIconAfterFirstFrame), or at the first look at the events when no
    // window shows.
    bool addTrayIcon(const IconPainter& icon, std::string_view hint) override {
        if (firstFrame_.beforeFirstWindow() || pendingTray_) {  // the latest asked for wins
            pendingTray_ = PendingTray{icon, std::string(hint)};
            return true;
        }
        return tray_.add(icon, hint);
    }
    void removeTrayIcon() override {
        pendingTray_.reset();
        tray_.remove();
    }

    bool openLink(std::string_view url) override {
        com_.enter();
        return OpenLink(url);
    }

    void sleep(int milliseconds) override { Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

  private:
    void addPendingTrayIcon() {
        if (!pendingTray_ || !firstFrame_.open()) return;
        const PendingTray tray = std::move(*pendingTray_);
        pendingTray_.reset();
        tray_.add(tray.icon, tray.hint);
    }

    ComApartment com_;
    EventQueue queue_;
    Windows windows_;
    MessageWindow messages_;
    Tray tray_;
    HotKeys hotKeys_;
    std::unique_ptr<TextEngine> text_;
    FirstFrameGate firstFrame_;
    struct PendingTray {
        IconPainter icon;
        std::string hint;
    };
    std::optional<PendingTray> pendingTray_;
};

}  // namespace

std::unique_ptr<Platform> CreateWin32Platform(std::string& error) {
    auto platform = std::make_unique<Win32Platform>();
    if (!platform->start(error)) return nullptr;
    return platform;
}

}  // namespace huevista
