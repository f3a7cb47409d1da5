#pragma once

// The desktop's settings that concern the program: its dpi, from the Xft.dpi resource,
// else an XSETTINGS manager's Xft/DPI, else 96, followed while the program runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

inline constexpr int kDefaultDpi = 96;
// Anything above ten times the usual dpi is a broken setting, not a screen.
inline constexpr int kMaximumDpi = 960;

// The whole dpi `value` rounds to, or 0 when it is not a dpi we can draw at.
int SensibleDpi(double value);

// The Xft.dpi of a resource database's text (RESOURCE_MANAGER); 0 when it has none or a
// nonsensical one.
int XftDpiOf(const char* resources);

// The integer `name` of an XSETTINGS property's data (_XSETTINGS_SETTINGS); empty when the
// data does not parse to its end, or holds no integer of that name.
std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> data,
                                             std::string_view name);

// The dpi an XSETTINGS property's Xft/DPI (in 1024ths) gives; 0 when it has none or a
// nonsensical one.
int XSettingsDpiOf(std::span<const unsigned char> data);

class DesktopSettings {
  public:
    // Reads the resources the connection came with; asks the server about XSETTINGS only
    // when they name no dpi.
    explicit DesktopSettings(std::shared_ptr<Connection> connection);
    DesktopSettings(const DesktopSettings&) = delete;
    DesktopSettings& operator=(const DesktopSettings&) = delete;

    int dpi() const { return dpi_; }

    // RESOURCE_MANAGER changing on the root (the root must select PropertyChangeMask),
    // an XSETTINGS manager starting, changing its settings or going away. True when the
    // event changed the dpi.
    bool handle(const XEvent& event);

  private:
    void followManager(Window owner);
    void readResources();
    void readManagerSettings();
    bool update();

    std::shared_ptr<Connection> connection_;
    Display* display_;
    int resourceDpi_ = 0;
    int managerDpi_ = 0;
    // XSETTINGS matters only once the resources name no dpi; from then on its manager is
    // followed.
    bool followingManager_ = false;
    Window manager_ = 0;
    int dpi_ = kDefaultDpi;
};

}  // namespace huevista::x11
