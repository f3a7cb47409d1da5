// The desktop's dpi.
// - Xft.dpi in the resource database (RESOURCE_MANAGER on the root, as xrdb sets it): the
//   text the connection brought at start, the property again when the root reports a
//   change;
// - else Xft/DPI (an integer in 1024ths of a dpi) of the XSETTINGS manager, the owner of
//   _XSETTINGS_S<screen>, in its _XSETTINGS_SETTINGS property (freedesktop XSETTINGS
//   protocol 0.5); a new manager announces itself with MANAGER on the root (ICCCM
//   2.8), a change shows as a PropertyNotify on its window, its end as a DestroyNotify;
// - else 96. Never the screen's size in millimetres: servers make it up (Xvfb and most
//   X servers claim 96 or 100 dpi whatever the screen), and it would give odd scales.
// Values are rounded to whole dpi; nonsense (not above 0, or above 960) counts as unset.

#include "platform/x11/x11_settings.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace huevista::x11 {
namespace {

// Xlib's own reads of RESOURCE_MANAGER ask for this much: the whole property.
constexpr long kWholeProperty = 100000000L;

// XSETTINGS setting types.
constexpr std::uint8_t kTypeInteger = 0;
constexpr std::uint8_t kTypeString = 1;
constexpr std::uint8_t kTypeColour = 2;
constexpr std::uint8_t kMsbFirst = 1;

// Reads the XSETTINGS data front to back in its own byte order; every read checks the
// bytes are there, and a failed read fails all those after it.
class SettingsReader {
  public:
    explicit SettingsReader(std::span<const unsigned char> data) : data_(data) {}

    bool ok() const { return ok_; }
    void setMsbFirst(bool msbFirst) { msbFirst_ = msbFirst; }

    std::uint32_t card(std::size_t bytes) {
        if (!has(bytes)) return 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::size_t at = msbFirst_ ? i : bytes - 1 - i;
            value = value << 8 | data_[at_ + at];
        }
        at_ += bytes;
        return value;
    }

    std::string_view text(std::size_t length) {
        if (!has(length)) return {};
        const std::string_view view(reinterpret_cast<const char*>(data_.data() + at_), length);
        at_ += length;
        return view;
    }

    void skip(std::size_t bytes) {
        if (has(bytes)) at_ += bytes;
    }

    // Fields after a string of `length` bytes start on the next multiple of four.
    void skipPadding(std::size_t length) { skip((4 - length % 4) % 4); }

  private:
    bool has(std::size_t bytes) {
        if (ok_ && data_.size() - at_ < bytes) ok_ = false;
        return ok_;
    }

    std::span<const unsigned char> data_;
    std::size_t at_ = 0;
    bool msbFirst_ = false;
    bool ok_ = true;
};

// The bytes of an 8-bit property of `type`; empty when absent, of another type or format,
// or on a window that is gone.
std::string ReadBytes(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    const int status = XGetWindowProperty(display, window, property, 0, kWholeProperty, False, type,
                                          &actualType, &format, &count, &after, &data);
    if (status == Success && data && actualType == type && format == 8 && after == 0)
        bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return bytes;
}

}  // namespace

int SensibleDpi(double value) {
    if (!std::isfinite(value)) return 0;
    const double rounded = std::round(value);
    return rounded >= 1 && rounded <= kMaximumDpi ? static_cast<int>(rounded) : 0;
}

int XftDpiOf(const char* resources) {
    if (!resources || !*resources) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const std::string text(value.addr, value.size > 0 ? value.size - 1 : 0);
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (end != text.c_str()) dpi = SensibleDpi(number);
    }
    XrmDestroyDatabase(database);
    return dpi;
}

std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> data,
                                             std::string_view name) {
    SettingsReader reader(data);
    const std::uint32_t byteOrder = reader.card(1);
    if (!reader.ok() || byteOrder > kMsbFirst) return std::nullopt;
    reader.setMsbFirst(byteOrder == kMsbFirst);
    reader.skip(3);
    reader.card(4);  // the manager's serial
    const std::uint32_t settings = reader.card(4);
    std::optional<std::int32_t> found;
    // Each setting takes at least twelve bytes, so a made-up count ends with the data.
    for (std::uint32_t i = 0; i < settings && reader.ok(); ++i) {
        const std::uint32_t type = reader.card(1);
        reader.skip(1);
        const std::uint32_t nameLength = reader.card(2);
        const std::string_view settingName = reader.text(nameLength);
        reader.skipPadding(nameLength);
        reader.card(4);  // the serial of its last change
        switch (type) {
            case kTypeInteger: {
                const auto value = static_cast<std::int32_t>(reader.card(4));
                if (reader.ok() && settingName == name) found = value;
                break;
            }
            case kTypeString: {
                const std::uint32_t length = reader.card(4);
                reader.text(length);
                reader.skipPadding(length);
                break;
            }
            case kTypeColour:
                reader.skip(8);  // red, blue, green, alpha
                break;
            default:  // of unknown size: nothing after it can be read
                return std::nullopt;
        }
    }
    if (!reader.ok()) return std::nullopt;
    return found;
}

int XSettingsDpiOf(std::span<const unsigned char> data) {
    const auto value = XSettingsInteger(data, "Xft/DPI");
    return value ? SensibleDpi(*value / 1024.0) : 0;
}

DesktopSettings::DesktopSettings(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), display_(connection_->display()) {
    // The connection brought the resources along: no request to the server.
    resourceDpi_ = XftDpiOf(XResourceManagerString(display_));
    if (!resourceDpi_)
        followManager(XGetSelectionOwner(display_, connection_->atoms().settingsSelection));
    update();
}

void DesktopSettings::followManager(Window owner) {
    followingManager_ = true;
    manager_ = owner;
    managerDpi_ = 0;
    if (!manager_) return;
    // Selected before reading, so no change slips in between. A manager that is gone
    // already makes both requests fail; the error handler only records that.
    XSelectInput(display_, manager_, PropertyChangeMask | StructureNotifyMask);
    readManagerSettings();
}

void DesktopSettings::readResources() {
    const std::string text =
        ReadBytes(display_, connection_->root(), XA_RESOURCE_MANAGER, XA_STRING);
    resourceDpi_ = XftDpiOf(text.c_str());
    if (!resourceDpi_ && !followingManager_)
        followManager(XGetSelectionOwner(display_, connection_->atoms().settingsSelection));
}

void DesktopSettings::readManagerSettings() {
    const Atom type = connection_->atoms().settings;
    const std::string data = ReadBytes(display_, manager_, type, type);
    managerDpi_ =
        XSettingsDpiOf(std::span(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
}

bool DesktopSettings::update() {
    const int dpi = resourceDpi_ ? resourceDpi_ : managerDpi_ ? managerDpi_ : kDefaultDpi;
    if (dpi == dpi_) return false;
    dpi_ = dpi;
    return true;
}

bool DesktopSettings::handle(const XEvent& event) {
    const Atoms& atoms = connection_->atoms();
    const Window root = connection_->root();
    switch (event.type) {
        case PropertyNotify:
            if (event.xproperty.window == root && event.xproperty.atom == XA_RESOURCE_MANAGER) {
                readResources();
                return update();
            }
            if (manager_ && event.xproperty.window == manager_ &&
                event.xproperty.atom == atoms.settings) {
                readManagerSettings();
                return update();
            }
            return false;
        case ClientMessage:
            if (event.xclient.window != root || event.xclient.message_type != atoms.manager ||
                event.xclient.format != 32 ||
                static_cast<Atom>(event.xclient.data.l[1]) != atoms.settingsSelection ||
                !followingManager_)
                return false;
            followManager(static_cast<Window>(event.xclient.data.l[2]));
            return update();
        case DestroyNotify:
            if (!manager_ || event.xdestroywindow.window != manager_) return false;
            manager_ = 0;
            managerDpi_ = 0;
            return update();
        default:
            return false;
    }
}

}  // namespace huevista::x11
