#pragma once

// The one interface between the program and the system it runs on. Every backend
// (null/ for tests, x11/, wayland/, win32/) implements all of it; nothing above this
// folder sees an X11, Wayland or Windows header. Failures from the environment come
// back as return values.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/monitors.h"
#include "platform/text.h"

namespace huevista {

using WindowHandle = std::uint32_t;  // 0 is never a window

enum class WindowKind {
    Normal,       // an ordinary top-level window
    AlwaysOnTop,  // stays above ordinary windows
    // Covers the screen, directly below the always-on-top window once placeOverlayBelow
    // puts it there. Shown before that, it may cover the always-on-top windows too (X11
    // maps it above them where a window manager runs, so do Wine and the headless
    // desktop): a program that shows one always places it.
    Overlay,
    // A tool tip: above every other window, never activated and never given the keyboard
    // focus; the pointer passes through it to the window below, as if it were not there.
    ToolTip,
};

struct WindowOptions {
    WindowKind kind = WindowKind::Normal;
    Rect bounds;        // the client area in screen coordinates; windows have no border
    std::string title;  // what a taskbar shows; never drawn on the window itself
    bool inTaskbar = true;
};

enum class PointerShape { Arrow, Hand };

enum class MouseButton { NoButton, Left, Right, Middle };

enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };

enum class Key {
    NoKey,      // a key the program has no use for
    Character,  // a printable key; the event's `character` says which (lower case)
    Enter,
    Escape,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
};

enum class EventType {
    MouseMove,
    MouseDown,
    MouseUp,
    MouseLeave,  // the pointer left the window
    KeyDown,
    Activated,       // the window became the active one
    Deactivated,     // another window became active
    Exposed,         // the system lost the window's pixels; present them again
    CloseRequested,  // the user or the window manager asked the window to close
    Minimized,       // the user or the window manager minimised the window
    Moved,           // the window was moved: by the program (moveWindow) or a caption drag
    HotKey,          // the registered system-wide key was pressed
    HotKeyTaken,     // the key registered is another program's after all: not ours
    TrayClick,       // the tray icon was clicked
    DisplayChanged,  // the screen's size or arrangement changed
    DpiChanged,      // the window's dpi changed: moved to another monitor, or a new setting
    FontsChanged,    // a font now draws with another face: every window's text is drawn again
    Timer,           // a timer set with setTimer ran out; the event's `timer` says which
    // The pointer over the tray icon (TrayMouseMove, screenPosition set) and leaving it.
    // Only a tray that shows no hint of its own (X11's XEmbed tray) reports them: the
    // program shows the hint itself.
    TrayMouseMove,
    TrayMouseLeave,
};

struct Event {
    EventType type = EventType::MouseMove;
    WindowHandle window = 0;  // 0 for HotKey, TrayClick, DisplayChanged and FontsChanged
    Point position;           // mouse: client coordinates; Moved, DpiChanged: the new top-left
    Point screenPosition;     // mouse: screen coordinates
    MouseButton button = MouseButton::NoButton;
    unsigned modifiers = 0;  // Modifier bits held during a mouse or key event
    Key key = Key::NoKey;
    char32_t character = 0;  // for Key::Character
    int dpi = 0;             // DpiChanged: the window's new dpi
    int timer = 0;           // Timer: the id given to setTimer
};

// Draws a square icon `size` pixels a side: each tray asks for the size it shows, so the
// icon is drawn there rather than scaled.
using IconPainter = std::function<Bitmap(int size)>;

// How far a hot key reaches on this desktop.
enum class HotKeyReach {
    Everywhere,  // a system-wide key
    // Only while one of the program's windows has the keyboard focus: the desktop offers
    // programs no system-wide keys, but the user can bind one to `huevista --pick`.
    WithFocus,
    // Not at all: only a key the user binds to `huevista --pick` in the desktop's settings.
    CommandOnly,
};

// A system-wide key: modifier bits and an upper-case letter or digit.
struct HotKey {
    unsigned modifiers = 0;
    char32_t key = 0;
    friend bool operator==(const HotKey&, const HotKey&) = default;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Windows. Positions and sizes are of the client area, in screen pixels.
    virtual WindowHandle createWindow(const WindowOptions& options) = 0;
    virtual void destroyWindow(WindowHandle window) = 0;
    virtual void showWindow(WindowHandle window) = 0;
    // Whether a form is shown before its first picture is painted rather than after: the
    // picture then reaches the screen when the window system has put the window up, and
    // the painting overlaps that work. Painted first, a window never shows without it.
    virtual bool showsBeforePainting() const { return false; }
    // A hidden window is gone from the screen: captures show what lies below it, once the
    // system has drawn that again.
    virtual void hideWindow(WindowHandle window) = 0;
    // A move to another place is reported by one Moved event, as the user's moves are.
    virtual void moveWindow(WindowHandle window, Point topLeft) = 0;
    virtual void resizeWindow(WindowHandle window, Size size) = 0;
    virtual Point windowPosition(WindowHandle window) = 0;
    // Brings the window to the front and makes it the active window.
    virtual void activateWindow(WindowHandle window) = 0;
    // Stacks the overlay directly below the always-on-top window, and keeps it there:
    // activated, or hidden and shown again, it stays below while that window is shown.
    virtual void placeOverlayBelow(WindowHandle overlay, WindowHandle above) = 0;
    // Shows `dirty` (window coordinates) of the window's content from `content`, which
    // has the size of the client area.
    virtual void present(WindowHandle window, const Bitmap& content, const Rect& dirty) = 0;
    virtual void setCursor(WindowHandle window, PointerShape shape) = 0;
    // Lets the user move the window with the mouse button that is down at `screenPoint`,
    // as a press on a title bar does. Returns at once; a Moved event follows the move.
    virtual void beginCaptionDrag(WindowHandle window, Point screenPoint) = 0;

    // Events. waitEvent blocks until one arrives; it returns false only when no event can
    // ever come (the headless desktop has run out of script). pollEvent never blocks.
    virtual bool waitEvent(Event& event) = 0;
    virtual bool pollEvent(Event& event) = 0;

    // Timers: one Timer event carrying `id` comes `milliseconds` after setTimer, while the
    // program waits for events or polls them; setting an id that runs restarts it.
    // killTimer stops it, though an event of it that was due already may still come, so
    // a program that restarts timers gives each start a new id. Ids are the program's,
    // from 1. Backends wake waitEvent for the earliest timer (X11: poll()'s timeout;
    // Win32: SetTimer on the hidden window). The headless desktop keeps virtual time,
    // which passes only where the script says so (NullPlatform::elapse) or the program
    // sleeps; never real time.
    virtual void setTimer(int id, int milliseconds) = 0;
    virtual void killTimer(int id) = 0;

    // Screen.
    virtual Size desktopSize() = 0;    // the primary screen
    virtual Rect virtualScreen() = 0;  // all monitors together: the box around them
    // The monitors; parts of the virtual screen outside all of them show nothing.
    virtual std::vector<Monitor> monitors() = 0;
    // Where the pointer is now, in screen coordinates.
    virtual Point pointerPosition() = 0;
    // Pixels per inch: the system's, which a new window on the primary monitor gets, and a
    // window's own, that of the monitor it is on. Layouts are drawn at dpi / 96.
    virtual int dpi() = 0;
    virtual int windowDpi(WindowHandle window) = 0;
    // A bitmap in memory the backend can capture into and present without copying.
    virtual Bitmap createBitmap(Size size) = 0;
    // Copies the screen's `area` into `target`, reusing its memory when it already has
    // the area's size. False when the screen could not be read, and when no pixel of
    // `area` lies on the virtual screen (the target is then empty). An area reaching past
    // the virtual screen is clamped to it on X11 and the headless desktop; Win32 keeps
    // the area's size, black off the screen. The program asks for the virtual screen.
    virtual bool captureScreen(const Rect& area, Bitmap& target) = 0;
    // Why the last capture failed, in words for the user; empty when there is nothing
    // more to say than that it failed.
    virtual std::string captureProblem() = 0;

    virtual TextEngine& text() = 0;

    // Clipboard: offers UTF-8 text to other programs. False when no one can be told. A
    // Wayland compositor takes the text only from a client the user has given input (a
    // click or a key in one of its windows): false before any, as the program copies only
    // on the user's word.
    virtual bool setClipboardText(std::string_view utf8) = 0;

    // One system-wide hot key per window. False, with nothing registered, when another
    // program holds the key or the desktop has no keys for programs (CommandOnly). A key
    // registered before any window is shown may be taken once the first frame is up: a
    // refusal then comes as HotKeyTaken.
    virtual bool registerHotKey(WindowHandle window, HotKey key) = 0;
    virtual void unregisterHotKey(WindowHandle window) = 0;
    virtual HotKeyReach hotKeyReach() = 0;

    // The notification-area icon. False when there is no tray to show it in; the
    // backend shows it whenever a tray appears or restarts while the icon is wanted.
    virtual bool addTrayIcon(const IconPainter& icon, std::string_view hint) = 0;
    virtual void removeTrayIcon() = 0;

    // Asks the desktop to open an http, https or mailto link. False when it refused.
    virtual bool openLink(std::string_view url) = 0;

    // Blocks the program for a while; timers that come due meanwhile fire afterwards.
    virtual void sleep(int milliseconds) = 0;
};

}  // namespace huevista
