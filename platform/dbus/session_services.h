#pragma once

// What a program in a Wayland session takes from the desktop over the session bus: the
// screen's pixels (on XWayland, where the X server has none of the other windows'), the
// system-wide key, a tray icon and links. One object for the X11 and the native Wayland
// backend to hold; it speaks D-Bus so that they need not.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/event_queue.h"
#include "platform/platform.h"

namespace huevista::dbus {

class Bus;
class GlobalShortcut;
class StatusNotifierItem;

enum class CaptureAnswer {
    Captured,
    Refused,      // the user or the desktop said no
    Failed,       // the portal answered with an error
    NoAnswer,     // nothing came back in time
    Unavailable,  // the desktop has no screenshot portal
};

class SessionServices {
  public:
    // Opens the session bus; null with a reason when there is no bus or no sd-bus.
    static std::unique_ptr<SessionServices> Connect(std::string& error);
    ~SessionServices();
    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    // For poll(): readable when the bus has something for us.
    int fd() const;
    // Handles what arrived on the bus; presses of the key and tray clicks become events.
    void dispatch(EventQueue& queue);

    // The whole desktop in physical pixels.
    CaptureAnswer capture(Bitmap& picture);

    bool hasGlobalShortcuts();
    // True only when the desktop bound the key.
    bool bindHotKey(HotKey key);
    void releaseHotKey();

    // False when no StatusNotifierWatcher runs.
    bool showTrayIcon(const IconPainter& icon, std::string_view hint);
    void hideTrayIcon();

    enum class LinkAnswer { Opened, Refused, Unavailable };
    LinkAnswer openLink(std::string_view url);

  private:
    explicit SessionServices(std::unique_ptr<Bus> bus);

    std::unique_ptr<Bus> bus_;
    std::optional<bool> hasShortcuts_;  // asked once
    std::unique_ptr<GlobalShortcut> shortcut_;
    std::unique_ptr<StatusNotifierItem> tray_;
    // Events that arrived while the program was waiting for an answer of the desktop.
    std::vector<EventType> pending_;
};

// The desktop's notation of a key, as GlobalShortcuts' preferred_trigger takes it
// (CTRL+SHIFT+p).
std::string ShortcutTrigger(HotKey key);

}  // namespace huevista::dbus
