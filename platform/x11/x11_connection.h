#pragma once

// The connection to the X server shared by every part of the backend: the display, the
// default screen and visual, the atoms we use, the error handler and the window manager's
// advertised features (EWMH _NET_SUPPORTED).

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/x11_head_libraries.h"
#include "platform/x11/x11_xlib.h"

namespace huevista::x11 {

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, wmChangeState;
    Atom utf8String, netWmName, netWmPid;
    Atom motifWmHints;
    Atom netWmState, netWmStateAbove, netWmStateSkipTaskbar, netWmStateSkipPager, netWmStateHidden;
    Atom netSupported, netSupportingWmCheck, netActiveWindow, netWmMoveResize;
    Atom clipboard, targets, multiple, timestamp, text, atomPair, incr;
    Atom clipboardManager, saveTargets, timestampProperty, saveProperty;
    Atom trayOpcode, traySelection, trayVisual, manager, xembedInfo;
    Atom settingsSelection, settings;
    Atom netWmBypassCompositor, netWmWindowType, netWmWindowTypeDock;
};

// Lets a wait stop early: the predicate sees every event as it comes off the queue.
using EventPredicate = std::function<bool(const XEvent&)>;

class Connection {
  public:
    // Opens the default display (DISPLAY). Null with a message when there is none.
    static std::shared_ptr<Connection> Open(std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_; }
    int screen() const { return screen_; }
    Window root() const { return root_; }
    Visual* visual() const { return visual_; }
    int depth() const { return depth_; }
    Colormap colormap() const { return colormap_; }
    const Atoms& atoms() const { return atoms_; }
    // Asked of the server on first use (the first bitmap), after the first window is up.
    bool shmAvailable() const;
    // MIT-SHM's functions (libXext, loaded by the first shmAvailable()); only once that
    // has said yes.
    const ShmLibrary& shm() const;
    // A remote server lists MIT-SHM but cannot attach our segments: stop trying.
    void markShmUnusable() { shmAvailable_ = false; }

    // The latest server time seen in an event; CurrentTime before the first.
    Time lastTime() const { return lastTime_; }
    void noteTime(const XEvent& event);

    // True while an EWMH window manager runs and lists `feature` in _NET_SUPPORTED.
    // Both are read from the server once and kept until the root's properties or the
    // window manager's check window say they changed (noteWindowManagerEvent).
    bool windowManagerSupports(Atom feature);
    bool windowManagerRunning();
    // Forgets what is known of the window manager when `event` tells of a change: a new
    // check window or feature list on the root, or the check window destroyed.
    void noteWindowManagerEvent(const XEvent& event);

    // Waits up to `timeoutMs` for an event the predicate accepts and takes it off the
    // queue; every other event stays queued in order.
    bool waitForEvent(const EventPredicate& accept, int timeoutMs, XEvent& event);
    // Blocks until the connection, or one of `otherFds` (a negative one is left out), has
    // input (no timeout when timeoutMs < 0).
    void waitForInput(int timeoutMs, std::initializer_list<int> otherFds = {});

    Atom intern(const char* name) const;

  private:
    explicit Connection(Display* display);

    Display* display_ = nullptr;
    int screen_ = 0;
    Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Colormap colormap_ = 0;
    Atoms atoms_{};
    mutable std::optional<bool> shmAvailable_;
    Time lastTime_ = CurrentTime;
    // The window manager as last read: whether one runs, its check window, its features.
    struct WindowManager {
        bool running = false;
        Window checkWindow = 0;
        std::optional<std::vector<long>> supported;  // _NET_SUPPORTED, once asked about
    };
    std::optional<WindowManager> windowManager_;
    bool windowManagerChanged();
    const WindowManager& windowManager();
};

// Catches the errors of the requests sent while it lives: requests aimed at windows of
// other clients (a tray, a selection requestor) may fail because those windows vanished.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    // Waits for the server to process everything sent so far; the error code of a
    // request sent since construction that failed, or Success.
    int finish();

  private:
    Display* display_;
    unsigned long firstSerial_;
};

// Installs the process-wide error handler (once): it records errors and returns.
void InstallErrorHandler();

// Property helpers.
void SetAtomList(Display* display, Window window, Atom property, const std::vector<Atom>& atoms);
void SetCardinals(Display* display, Window window, Atom property, Atom type,
                  const std::vector<long>& values);
void SetUtf8Title(const Connection& connection, Window window, std::string_view utf8);
// WM_CLASS: instance "huevista", class "Huevista", which window rules and docks match.
void SetProgramClass(Display* display, Window window);
// The 32-bit items of a property, or empty when it is absent or of another type
// (AnyPropertyType takes any).
std::vector<long> ReadLongs(Display* display, Window window, Atom property, Atom type);
// The top-level ancestor of `window`: the window manager's frame, or the window itself.
Window TopLevelOf(Display* display, Window root, Window window);

}  // namespace huevista::x11
