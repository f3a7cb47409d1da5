#pragma once

// The tray icon of desktops without an XEmbed tray: a StatusNotifierItem
// (org.kde.StatusNotifierItem, freedesktop's draft of the same name) registered with the
// desktop's org.kde.StatusNotifierWatcher, and registered again whenever a watcher starts.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbus/bus.h"
#include "platform/platform.h"

namespace huevista::dbus {

class StatusNotifierItem {
  public:
    StatusNotifierItem(Bus& bus, std::function<void()> activated);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Publishes the item and registers it; false when no watcher runs to show it.
    bool show(const IconPainter& icon, std::string toolTip, Clock::time_point deadline);
    void hide();

  private:
    bool publish();
    void registerWithWatcher();
    int handleCall(sd_bus_message* call);
    int replyProperty(sd_bus_message* call, const char* name);
    int replyAllProperties(sd_bus_message* call);
    bool appendProperty(sd_bus_message* reply, const char* name);
    static int onCall(sd_bus_message* message, void* self, sd_bus_error*);
    static int onWatcherStarted(sd_bus_message* message, void* self, sd_bus_error*);

    Bus& bus_;
    std::function<void()> activated_;
    std::string name_;
    std::string toolTip_;
    std::vector<Bitmap> pixmaps_;
    sd_bus_slot* object_ = nullptr;
    sd_bus_slot* watcherMatch_ = nullptr;
    bool shown_ = false;
};

// A pixmap as the protocol carries it: ARGB32, each pixel's bytes in network order.
std::vector<std::uint8_t> NetworkOrderArgb(const Bitmap& picture);

}  // namespace huevista::dbus
