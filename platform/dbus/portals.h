#pragma once

// The desktop portals (org.freedesktop.portal.*) the program uses in a Wayland session:
// Screenshot for the screen's pixels, GlobalShortcuts for the system-wide key and
// OpenURI for links. Every wait ends by the deadline it is given.

#include <functional>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/dbus/bus.h"

namespace huevista::dbus {

// The whole desktop in physical pixels, without asking the user to choose an area. The
// file the portal wrote is removed once read.
Answer TakeScreenshot(Bus& bus, Clock::time_point deadline, Bitmap& picture);

// Opens an http, https or mailto link through the desktop; true when it took it.
bool OpenUri(Bus& bus, std::string_view url, Clock::time_point deadline);

// One shortcut bound through a GlobalShortcuts session.
class GlobalShortcut {
  public:
    GlobalShortcut(Bus& bus, std::string id, std::string description, std::string trigger);
    ~GlobalShortcut();
    GlobalShortcut(const GlobalShortcut&) = delete;
    GlobalShortcut& operator=(const GlobalShortcut&) = delete;

    // Opens a session and binds the shortcut; true only when the desktop bound it (it may
    // ask the user first). `activated` runs on each press while it stays bound.
    bool bind(std::function<void()> activated, Clock::time_point deadline);
    // Closes the session: the desktop forgets the binding and presses no longer count.
    void release();
    bool bound() const { return !session_.empty(); }

  private:
    bool createSession(Clock::time_point deadline);
    bool bindShortcut(Clock::time_point deadline);
    static int onActivated(sd_bus_message* message, void* self, sd_bus_error*);

    Bus& bus_;
    std::string id_, description_, trigger_;
    std::string session_;
    std::function<void()> activated_;
    sd_bus_slot* activatedMatch_ = nullptr;
};

}  // namespace huevista::dbus
