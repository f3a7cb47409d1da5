/*
 * Talks to the desktop's portals over the session bus: each call is built argument by argument,
 * and the first failing step ends it. `TakeScreenshot` and `GlobalShortcut` go through
 * `PortalRequest`, whose `run` gives the answer and whose results carry what was asked for;
 * `OpenUri` makes a plain call and looks at its reply alone. A `GlobalShortcut` lives around
 * `session_`: `createSession` fills it, `bindShortcut` and the signal handler `onActivated` rely
 * on it, and `release` empties it, so a non-empty `session_` is what counts as bound.
 */
#include "platform/dbus/portals.h"

#include <unistd.h>

#include <string_view>
#include <utility>

#include "platform/dbus/screenshot_picture.h"

namespace huevista::dbus {
namespace {

constexpr const char* kScreenshot = "org.freedesktop.portal.Screenshot";
constexpr const char* kOpenUri = "org.freedesktop.portal.OpenURI";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";

// Reads the one string option `wanted` of a Response's results.
std::string ResultString(const SdBus& api, sd_bus_message* results, std::string_view wanted) {
    // Stays empty when the key is absent, so callers treat empty as a missing result.
    std::string value;
    ReadOptions(api, results, [&](const char* key) {
        if (key != wanted) return false;
        value = ReadStringVariant(api, results);
        return true;
    });
    return value;
}

// Whether a `shortcuts` result, a(sa{sv}), lists `id`.
bool ListsShortcut(const SdBus& api, sd_bus_message* results, const std::string& id) {
    bool listed = false;
    // The callback returns false while the value is still unread and true once it has consumed it.
    ReadOptions(api, results, [&](const char* key) {
        if (std::string_view(key) != "shortcuts" ||
            api.sd_bus_message_enter_container(results, 'v', "a(sa{sv})") < 0)
            return false;
        if (api.sd_bus_message_enter_container(results, 'a', "(sa{sv})") >= 0) {
            // Entering yields 0 at the end of the array, which ends the loop. A hit does not break
            // out: sd-bus refuses to leave a container with unread elements, so every entry is
            // walked to its end, its options skipped unread.
            while (api.sd_bus_message_enter_container(results, 'r', "sa{sv}") > 0) {
                const char* name = nullptr;
                if (api.sd_bus_message_read_basic(results, 's', &name) >= 0 && name != nullptr &&
                    id == name)
                    listed = true;
                api.sd_bus_message_skip(results, "a{sv}");
                api.sd_bus_message_exit_container(results);
            }
            api.sd_bus_message_exit_container(results);
        }
        api.sd_bus_message_exit_container(results);
        return true;
    });
    return listed;
}

}  // namespace

Answer TakeScreenshot(Bus& bus, Clock::time_point deadline, Bitmap& picture) {
    const SdBus& api = bus.api();
    PortalRequest request(bus, kScreenshot, "Screenshot");
    // The arguments must go in signature order, the string before the options. The token is the
    // request's own, so that the Response can be matched to this call.
    if (request.message() == nullptr || api.sd_bus_message_append(request.message(), "s", "") < 0 ||
        !OptionsWriter(api, request.message())
             .add("handle_token", request.token().c_str())
             .add("interactive", false)
             .close())
        return Answer::Failed;
    const Answer answer = request.run(deadline);
    if (answer != Answer::Granted) return answer;
    const std::string path = FileUriPath(ResultString(api, request.results(), "uri"));
    // Without a usable local path there is nothing to read and nothing to remove.
    if (path.empty()) return Answer::Failed;
    // The outcome is kept rather than returned at once, so that the file is removed even when it
    // could not be decoded.
    const bool read = ReadPngFile(path, picture);
    // The desktop saved it for us alone; nothing should be left behind in the user's files.
    unlink(path.c_str());
    return read ? Answer::Granted : Answer::Failed;
}

bool OpenUri(Bus& bus, std::string_view url, Clock::time_point deadline) {
    const SdBus& api = bus.api();
    Message call = bus.newCall(kPortalService, kPortalPath, kOpenUri, "OpenURI");
    // The view need not end in a NUL, and sd-bus reads a C string, hence the copy.
    const std::string link(url);
    if (!call || api.sd_bus_message_append(call.get(), "ss", "", link.c_str()) < 0 ||
        !OptionsWriter(api, call.get()).add("handle_token", NewToken().c_str()).close())
        return false;
    // The reply says the desktop took the link; which program opens it, and when, is the
    // desktop's business, so the Response is not awaited.
    return static_cast<bool>(bus.call(call, deadline));
}

GlobalShortcut::GlobalShortcut(Bus& bus, std::string id, std::string description,
                               std::string trigger)
    : bus_(bus),
      id_(std::move(id)),
      description_(std::move(description)),
      trigger_(std::move(trigger)) {}

GlobalShortcut::~GlobalShortcut() {
    release();
}

// The order matters: the session comes first because binding needs its handle, and the signal
// match comes before the binding so that a press right after it is not lost. The callback is
// stored before either, ready for the first signal. An earlier binding is released first, so that
// its session is closed and not just forgotten.
bool GlobalShortcut::bind(std::function<void()> activated, Clock::time_point deadline) {
    release();
    activated_ = std::move(activated);
    if (!createSession(deadline)) return false;
    // Presses come from the portal alone, for our session alone.
    const std::string owner = bus_.nameOwner(kPortalService);
    if (owner.empty() ||
        bus_.api().sd_bus_match_signal(bus_.get(), &activatedMatch_, owner.c_str(), kPortalPath,
                                       kShortcuts, "Activated", &GlobalShortcut::onActivated,
                                       this) < 0 ||
        !bindShortcut(deadline)) {
        // Undoes whichever steps succeeded: the match may or may not exist, but the session does.
        release();
        return false;
    }
    return true;
}

// Two tokens are sent: one names this request, the other the session that outlives it. The handle
// is taken from the results, not put together from the token.
bool GlobalShortcut::createSession(Clock::time_point deadline) {
    const SdBus& api = bus_.api();
    PortalRequest request(bus_, kShortcuts, "CreateSession");
    if (request.message() == nullptr ||
        !OptionsWriter(api, request.message())
             .add("handle_token", request.token().c_str())
             .add("session_handle_token", NewToken().c_str())
             .close() ||
        request.run(deadline) != Answer::Granted)
        return false;
    session_ = ResultString(api, request.results(), "session_handle");
    // A grant without a handle counts as failure, since an empty `session_` means unbound.
    return !session_.empty();
}

bool GlobalShortcut::bindShortcut(Clock::time_point deadline) {
    const SdBus& api = bus_.api();
    PortalRequest request(bus_, kShortcuts, "BindShortcuts");
    sd_bus_message* m = request.message();
    // The body is the session, an array with one (id, options) entry, the string and the request's
    // own options. Both containers, the entry and then the array, must be closed before anything
    // can follow them.
    if (m == nullptr || api.sd_bus_message_append(m, "o", session_.c_str()) < 0 ||
        api.sd_bus_message_open_container(m, 'a', "(sa{sv})") < 0 ||
        api.sd_bus_message_open_container(m, 'r', "sa{sv}") < 0 ||
        api.sd_bus_message_append(m, "s", id_.c_str()) < 0 ||
        !OptionsWriter(api, m)
             .add("description", description_.c_str())
             .add("preferred_trigger", trigger_.c_str())
             .close() ||
        api.sd_bus_message_close_container(m) < 0 || api.sd_bus_message_close_container(m) < 0 ||
        api.sd_bus_message_append(m, "s", "") < 0 ||
        !OptionsWriter(api, m).add("handle_token", request.token().c_str()).close())
        return false;
    // The desktop may bind it under another trigger, or not at all.
    return request.run(deadline) == Answer::Granted && ListsShortcut(api, request.results(), id_);
}

// Reads just the leading session handle and shortcut id of the signal. A message that does not
// start with them is ignored.
int GlobalShortcut::onActivated(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* shortcut = static_cast<GlobalShortcut*>(self);
    const SdBus& api = shortcut->bus_.api();
    const char* session = nullptr;
    const char* id = nullptr;
    if (api.sd_bus_message_read(message, "os", &session, &id) < 0 || session == nullptr ||
        id == nullptr)
        return 0;
    // The match selects by sender, path and signal name only, so the session and id are compared
    // here. After `release` the empty `session_` equals no object path, and no press gets through.
    if (shortcut->session_ == session && shortcut->id_ == id && shortcut->activated_)
        shortcut->activated_();
    return 0;
}

// Can be called repeatedly, bound or not. The match goes first, so no press is delivered while the
// session closes, and Close is sent without waiting for a reply, which lets the destructor use it
// without a deadline.
void GlobalShortcut::release() {
    if (activatedMatch_ != nullptr) activatedMatch_ = bus_.api().sd_bus_slot_unref(activatedMatch_);
    if (!session_.empty())
        bus_.send(bus_.newCall(kPortalService, session_.c_str(), "org.freedesktop.portal.Session",
                               "Close"));
    session_.clear();
}

}  // namespace huevista::dbus
