/*
 * Talks to the session bus through the sd-bus functions that LoadSdBus supplies, and runs portal
 * requests on top of that. Bus owns the connection, and Message owns one reference to each message
 * built or received. Signal handlers run only while dispatch or waitUntil processes the queue, so
 * PortalRequest::run can subscribe, make its call, store the returned path and only then let its
 * Response handler run. OptionsWriter and ReadOptions keep the message's containers balanced
 * around the option dictionaries, so what follows a dictionary can still be written or read.
 */
#include "platform/dbus/bus.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace huevista::dbus {
namespace {

std::uint64_t MicrosecondsUntil(Clock::time_point deadline) {
    // The cast drops fractions, so less than one microsecond left also counts as 0 here.
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    // sd-bus reads 0 as "its default of 25 s": a deadline already past still waits 1 µs.
    return left > 0 ? static_cast<std::uint64_t>(left) : 1;
}

}  // namespace

Message& Message::operator=(Message&& other) noexcept {
    // Without this check a self-assignment would release the reference and then keep the dangling
    // pointer.
    if (this != &other) {
        if (message_ != nullptr) api_->sd_bus_message_unref(message_);
        api_ = other.api_;
        message_ = other.message_;
        other.message_ = nullptr;
    }
    return *this;
}

Message::~Message() {
    if (message_ != nullptr) api_->sd_bus_message_unref(message_);
}

std::unique_ptr<Bus> Bus::OpenSession(std::string& error) {
    const SdBus* api = LoadSdBus();
    if (api == nullptr) {
        error = "libsystemd.so.0 (sd-bus) is not installed";
        return nullptr;
    }
    sd_bus* bus = nullptr;
    if (api->sd_bus_open_user(&bus) < 0) {
        error = "no session bus (DBUS_SESSION_BUS_ADDRESS)";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Bus>(new Bus(*api, bus));
}

Bus::~Bus() {
    // Flushing first lets messages still queued for sending go out before the connection closes.
    api_.sd_bus_flush_close_unref(bus_);
}

int Bus::fd() const {
    return api_.sd_bus_get_fd(bus_);
}

std::string Bus::uniqueName() const {
    const char* name = nullptr;
    return api_.sd_bus_get_unique_name(bus_, &name) >= 0 && name != nullptr ? name : "";
}

void Bus::dispatch() {
    // Each call handles at most one message; 0 means nothing is left, and a negative error ends
    // the loop too.
    while (api_.sd_bus_process(bus_, nullptr) > 0) {
    }
}

bool Bus::waitUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    for (;;) {
        // A call made before the wait may have queued the awaited signal already.
        int processed = 0;
        // The condition is checked after every message, so the wait stops at the one that fulfils
        // it and leaves later ones queued.
        while ((processed = api_.sd_bus_process(bus_, nullptr)) > 0)
            if (done()) return true;
        if (done()) return true;
        // The deadline is tested only after the queue is drained, so an answer that has already
        // arrived counts even when time is up.
        if (processed < 0 || Clock::now() >= deadline) return false;
        // Waking up proves nothing by itself: traffic and a timeout both lead back to the top,
        // where messages are processed and the condition is tested again.
        if (api_.sd_bus_wait(bus_, MicrosecondsUntil(deadline)) < 0) return done();
    }
}

Message Bus::call(const Message& request, Clock::time_point deadline) {
    if (!request) return {};
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, which is a C compound literal
    sd_bus_message* reply = nullptr;
    // Signals that arrive while this blocks are queued, not handled; their handlers run at the
    // next dispatch or waitUntil.
    const int result =
        api_.sd_bus_call(bus_, request.get(), MicrosecondsUntil(deadline), &error, &reply);
    api_.sd_bus_error_free(&error);
    if (result < 0) return {};
    return Message(api_, reply);
}

Message Bus::newCall(const char* service, const char* path, const char* interface,
                     const char* method) const {
    sd_bus_message* message = nullptr;
    if (api_.sd_bus_message_new_method_call(bus_, &message, service, path, interface, method) < 0)
        return {};
    return Message(api_, message);
}

void Bus::send(const Message& message) {
    if (message) api_.sd_bus_send(bus_, message.get(), nullptr);
    // sd_bus_send may only queue the message, and the caller may not process the bus again soon,
    // so it is pushed out here.
    api_.sd_bus_flush(bus_);
}

std::string Bus::nameOwner(const char* name) {
    Message request = newCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "GetNameOwner");
    if (!request || api_.sd_bus_message_append(request.get(), "s", name) < 0) return {};
    Message reply = call(request, Clock::now() + std::chrono::seconds(1));
    const char* owner = nullptr;
    if (!reply || api_.sd_bus_message_read(reply.get(), "s", &owner) < 0 || owner == nullptr)
        return {};
    // The text belongs to the reply, so it is copied into the returned string before the reply is
    // released.
    return owner;
}

bool Bus::hasInterface(const char* service, const char* path, const char* interface,
                       Clock::time_point deadline) {
    Message request = newCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    if (!request || api_.sd_bus_message_append(request.get(), "ss", interface, "version") < 0)
        return false;
    // Any successful reply counts and the version itself is not read; an error reply or a timeout
    // gives an empty Message, hence false.
    return static_cast<bool>(call(request, deadline));
}

OptionsWriter::OptionsWriter(const SdBus& api, sd_bus_message* message)
    : api_(api),
      message_(message),
      ok_(api.sd_bus_message_open_container(message, 'a', "{sv}") >= 0) {}

OptionsWriter& OptionsWriter::add(const char* key, const char* value) {
    // After the first failure ok_ stays false and later entries are not attempted, so a chain of
    // add calls needs only the check in close.
    ok_ = ok_ && entry(key, 's', value);
    return *this;
}

OptionsWriter& OptionsWriter::add(const char* key, bool value) {
    // sd-bus reads a 'b' value through a pointer to int, so passing the address of a bool would
    // make it read too many bytes.
    const int boolean = value ? 1 : 0;
    ok_ = ok_ && entry(key, 'b', &boolean);
    return *this;
}

// For type 's' the value is the string pointer itself, for 'b' a pointer to the int. The
// containers nest as entry, key, variant, value, and the two closes end the variant and then the
// entry.
bool OptionsWriter::entry(const char* key, char type, const void* value) {
    const char contents[2] = {type, '\0'};
    return api_.sd_bus_message_open_container(message_, 'e', "sv") >= 0 &&
           api_.sd_bus_message_append_basic(message_, 's', key) >= 0 &&
           api_.sd_bus_message_open_container(message_, 'v', contents) >= 0 &&
           api_.sd_bus_message_append_basic(message_, type, value) >= 0 &&
           api_.sd_bus_message_close_container(message_) >= 0 &&
           api_.sd_bus_message_close_container(message_) >= 0;
}

bool OptionsWriter::close() {
    return ok_ && api_.sd_bus_message_close_container(message_) >= 0;
}

bool ReadOptions(const SdBus& api, sd_bus_message* message,
                 const std::function<bool(const char* key)>& entry) {
    if (api.sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return false;
    for (;;) {
        // Returns 0 at the end of the array, which is the normal way out; a negative result means
        // the message does not have this shape.
        const int more = api.sd_bus_message_enter_container(message, 'e', "sv");
        if (more < 0) return false;
        if (more == 0) break;
        const char* key = nullptr;
        if (api.sd_bus_message_read_basic(message, 's', &key) < 0) return false;
        // A handler that returns false must leave the variant unread, because the skip starts at
        // the current position. The entry can be left only once its value has been consumed.
        if (!entry(key) && api.sd_bus_message_skip(message, "v") < 0) return false;
        if (api.sd_bus_message_exit_container(message) < 0) return false;
    }
    return api.sd_bus_message_exit_container(message) >= 0;
}

std::string ReadStringVariant(const SdBus& api, sd_bus_message* message) {
    // Object paths count as strings: portals differ on which a handle is.
    char type = 0;
    const char* contents = nullptr;
    if (api.sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != 'v' ||
        contents == nullptr ||
        (contents != std::string_view("s") && contents != std::string_view("o"))) {
        // Steps over the unwanted value, so that a caller inside ReadOptions can still leave the
        // entry.
        api.sd_bus_message_skip(message, "v");
        return {};
    }
    const char kind = contents[0];
    const char* text = nullptr;
    if (api.sd_bus_message_enter_container(message, 'v', contents) < 0) return {};
    const bool read = api.sd_bus_message_read_basic(message, kind, &text) >= 0 && text != nullptr;
    // Copied while the message is certainly alive, as text points into the message's own memory.
    std::string value = read ? text : "";
    api.sd_bus_message_exit_container(message);
    return value;
}

// The members are initialised in declaration order, and predictedPath_ relies on token_ being set
// before it. Looking up the owner is a blocking call of up to one second; if it finds none, run
// fails before sending anything.
PortalRequest::PortalRequest(Bus& bus, const char* interface, const char* method)
    : bus_(bus),
      owner_(bus.nameOwner(kPortalService)),
      token_(NewToken()),
      predictedPath_(PortalObjectPath(bus.uniqueName(), "request", token_)),
      call_(bus.newCall(kPortalService, kPortalPath, interface, method)) {}

PortalRequest::~PortalRequest() {
    // The match holds a pointer to this object, so it must go before the object does. The Bus has
    // to outlive the request.
    if (match_ != nullptr) bus_.api().sd_bus_slot_unref(match_);
}

// Every Response of the portal is heard from before the call: one on a path the portal
// chose itself (before 0.9) may come straight after the reply, and sd-bus hands a match
// nothing that arrived before it was added. The callback picks ours by its path.
bool PortalRequest::listen() {
    return bus_.api().sd_bus_match_signal(bus_.get(), &match_, owner_.c_str(), nullptr,
                                          "org.freedesktop.portal.Request", "Response",
                                          &PortalRequest::onResponse, this) >= 0;
}

int PortalRequest::onResponse(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* request = static_cast<PortalRequest*>(self);
    const SdBus& api = request->bus_.api();
    const char* path = api.sd_bus_message_get_path(message);
    // Only the first matching Response is kept. Until the reply is read handlePath_ is empty,
    // which no object path equals. Returning 0 leaves the message available to other handlers.
    if (request->response_ || path == nullptr ||
        (path != request->predictedPath_ && path != request->handlePath_))
        return 0;
    // sd-bus drops its own reference after the callback, so an extra one is taken for response_ to
    // own.
    request->response_ = Message(api, api.sd_bus_message_ref(message));
    return 0;
}

Answer PortalRequest::run(Clock::time_point deadline) {
    const SdBus& api = bus_.api();
    if (owner_.empty() || !call_ || !listen()) return Answer::Failed;
    Message reply = bus_.call(call_, deadline);
    if (!reply) {
        // Without a reply the handle is unknown, yet the portal may have created the request, so
        // the path built from our token is closed instead.
        close(predictedPath_);
        return Clock::now() >= deadline ? Answer::NoAnswer : Answer::Failed;
    }
    const char* handle = nullptr;
    if (api.sd_bus_message_read(reply.get(), "o", &handle) < 0 || handle == nullptr)
        return Answer::Failed;
    // Handlers run only from here on, so a Response already read finds the path known.
    handlePath_ = handle;
    if (!bus_.waitUntil([this] { return static_cast<bool>(response_); }, deadline)) {
        close(handlePath_);
        return Answer::NoAnswer;
    }
    // Reading the code also moves the message on to the results dictionary, which is where
    // results() then lets the caller start. Code 0 is granted, 1 refused and anything else failed.
    std::uint32_t code = 2;
    if (api.sd_bus_message_read(response_.get(), "u", &code) < 0) return Answer::Failed;
    if (code == 0) return Answer::Granted;
    return code == 1 ? Answer::Refused : Answer::Failed;
}

void PortalRequest::close(const std::string& path) {
    bus_.send(
        bus_.newCall(kPortalService, path.c_str(), "org.freedesktop.portal.Request", "Close"));
}

// For sender ":1.42", kind "request" and token "huevista1" this gives
// "/org/freedesktop/portal/desktop/request/1_42/huevista1".
std::string PortalObjectPath(const std::string& sender, const char* kind,
                             const std::string& token) {
    std::string path = std::string(kPortalPath) + "/" + kind + "/";
    for (char c : sender) {
        if (c == ':') continue;
        path += c == '.' ? '_' : c;
    }
    return path + "/" + token;
}

std::string NewToken() {
    // Counts up for the life of the process, giving "huevista1", "huevista2" and so on, so two
    // requests do not share a predicted path.
    static unsigned counter = 0;
    return "huevista" + std::to_string(++counter);
}

}  // namespace huevista::dbus
