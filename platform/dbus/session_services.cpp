/*
 * Puts the portals and the tray icon behind one object that owns the bus connection. Calls check
 * for the portal where one is needed, set a deadline and translate the outcome into the caller's
 * enums. Key presses and tray clicks arrive in bus callbacks, which only note an event type in
 * `pending_`; `dispatch` later moves these into the program's queue. So a press that comes in
 * during a wait is kept until the next `dispatch`.
 */
#include "platform/dbus/session_services.h"

#include <cctype>

#include "platform/dbus/bus.h"
#include "platform/dbus/portals.h"
#include "platform/dbus/status_notifier.h"

namespace huevista::dbus {
namespace {

// Portals answer a method at once; an answer that needs the user (a permission, a key to
// confirm) may take longer, but never so long that the program looks frozen.
constexpr auto kCallTime = std::chrono::seconds(2);
constexpr auto kAnswerTime = std::chrono::seconds(5);

}  // namespace

// Control and Alt with K give `CTRL+ALT+k`. The cast to unsigned char is needed because `tolower`
// is undefined for negative values.
std::string ShortcutTrigger(HotKey key) {
    std::string trigger;
    if (key.modifiers & kControl) trigger += "CTRL+";
    if (key.modifiers & kAlt) trigger += "ALT+";
    if (key.modifiers & kShift) trigger += "SHIFT+";
    // Keys are named by their keysym, which is lower case for letters.
    trigger += static_cast<char>(std::tolower(static_cast<unsigned char>(key.key)));
    return trigger;
}

std::unique_ptr<SessionServices> SessionServices::Connect(std::string& error) {
    std::unique_ptr<Bus> bus = Bus::OpenSession(error);
    if (!bus) return nullptr;
    // The constructor is private, out of reach of `make_unique`, hence the plain `new`.
    return std::unique_ptr<SessionServices>(new SessionServices(std::move(bus)));
}

SessionServices::SessionServices(std::unique_ptr<Bus> bus) : bus_(std::move(bus)) {}

// Defined here because the header only forward-declares the owned types. Resetting explicitly also
// means the callbacks are gone while `pending_`, which they write to, still exists.
SessionServices::~SessionServices() {
    // Both hold matches and objects on the bus: they go before it.
    shortcut_.reset();
    tray_.reset();
}

int SessionServices::fd() const {
    return bus_->fd();
}

void SessionServices::dispatch(EventQueue& queue) {
    bus_->dispatch();
    // Covers what this round of the bus delivered as well as what earlier waits left behind.
    for (EventType type : pending_) {
        Event event;
        event.type = type;
        queue.push(event);
    }
    pending_.clear();
}

// The check and the screenshot each get their own deadline, so this can block for up to about 2 +
// 5 seconds.
CaptureAnswer SessionServices::capture(Bitmap& picture) {
    if (!bus_->hasInterface(kPortalService, kPortalPath, "org.freedesktop.portal.Screenshot",
                            Clock::now() + kCallTime))
        return CaptureAnswer::Unavailable;
    switch (TakeScreenshot(*bus_, Clock::now() + kAnswerTime, picture)) {
        case Answer::Granted:
            return CaptureAnswer::Captured;
        case Answer::Refused:
            return CaptureAnswer::Refused;
        case Answer::NoAnswer:
            return CaptureAnswer::NoAnswer;
        case Answer::Failed:
            break;
    }
    return CaptureAnswer::Failed;
}

bool SessionServices::hasGlobalShortcuts() {
    // The optional tells not asked from no: a negative answer is remembered too, for the life of
    // this object.
    if (!hasShortcuts_)
        hasShortcuts_ =
            bus_->hasInterface(kPortalService, kPortalPath,
                               "org.freedesktop.portal.GlobalShortcuts", Clock::now() + kCallTime);
    return *hasShortcuts_;
}

bool SessionServices::bindHotKey(HotKey key) {
    // The assignment destroys any former shortcut, which closes its session before the new one is
    // bound. If binding fails the object stays, unbound, and releasing it does no harm.
    shortcut_ =
        std::make_unique<GlobalShortcut>(*bus_, "pick", "Pick a color", ShortcutTrigger(key));
    return shortcut_->bind([this] { pending_.push_back(EventType::HotKey); },
                           Clock::now() + kAnswerTime);
}

void SessionServices::releaseHotKey() {
    if (shortcut_) shortcut_->release();
}

bool SessionServices::showTrayIcon(const IconPainter& icon, std::string_view hint) {
    // Made once and reused, so hiding and showing again keeps the same item; icon and hint are
    // handed over at each call.
    if (!tray_)
        tray_ = std::make_unique<StatusNotifierItem>(
            *bus_, [this] { pending_.push_back(EventType::TrayClick); });
    return tray_->show(icon, std::string(hint), Clock::now() + kCallTime);
}

void SessionServices::hideTrayIcon() {
    if (tray_) tray_->hide();
}

SessionServices::LinkAnswer SessionServices::openLink(std::string_view url) {
    if (!bus_->hasInterface(kPortalService, kPortalPath, "org.freedesktop.portal.OpenURI",
                            Clock::now() + kCallTime))
        return LinkAnswer::Unavailable;
    // Refused stands for every failure of `OpenUri`, be it an error reply or a message that could
    // not be built.
    return OpenUri(*bus_, url, Clock::now() + kCallTime) ? LinkAnswer::Opened : LinkAnswer::Refused;
}

}  // namespace huevista::dbus
