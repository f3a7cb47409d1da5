#pragma once

// The session bus for the desktop's services: one sd-bus connection, waits that always
// end by a deadline, and the request pattern of the desktop portals (a method returns a
// Request object at once; its Response signal carries the answer, perhaps after the
// user was asked).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/dbus/sd_bus_library.h"

namespace huevista::dbus {

using Clock = std::chrono::steady_clock;

inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// Owns one reference to a message.
class Message {
  public:
    Message() = default;
    Message(const SdBus& api, sd_bus_message* message) : api_(&api), message_(message) {}
    Message(Message&& other) noexcept : api_(other.api_), message_(other.message_) {
        other.message_ = nullptr;
    }
    Message& operator=(Message&& other) noexcept;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message();

    sd_bus_message* get() const { return message_; }
    explicit operator bool() const { return message_ != nullptr; }

  private:
    const SdBus* api_ = nullptr;
    sd_bus_message* message_ = nullptr;
};

class Bus {
  public:
    // The user's session bus; null with a reason when there is none.
    static std::unique_ptr<Bus> OpenSession(std::string& error);
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    const SdBus& api() const { return api_; }
    sd_bus* get() const { return bus_; }
    // For poll(): readable when messages have arrived.
    int fd() const;
    std::string uniqueName() const;

    // Runs the handlers of everything that has arrived, without blocking.
    void dispatch();
    // Runs handlers until `done` is true or the deadline passes; true when done.
    bool waitUntil(const std::function<bool()>& done, Clock::time_point deadline);
    // Sends a method call and waits for its reply until the deadline; empty on an error
    // reply or when none came in time.
    Message call(const Message& request, Clock::time_point deadline);
    // A method call message, empty when it could not be built.
    Message newCall(const char* service, const char* path, const char* interface,
                    const char* method) const;
    // Sends without waiting for any reply.
    void send(const Message& message);
    // The unique name that owns `name` now, or empty.
    std::string nameOwner(const char* name);
    // Whether `service` offers `interface` at `path`: reads its `version` property.
    bool hasInterface(const char* service, const char* path, const char* interface,
                      Clock::time_point deadline);

  private:
    Bus(const SdBus& api, sd_bus* bus) : api_(api), bus_(bus) {}

    const SdBus& api_;
    sd_bus* bus_;
};

// Builders and readers of the a{sv} dictionaries the portals take and answer with.
class OptionsWriter {
  public:
    OptionsWriter(const SdBus& api, sd_bus_message* message);
    OptionsWriter& add(const char* key, const char* value);
    OptionsWriter& add(const char* key, bool value);
    // Closes the dictionary; false when anything went wrong while building it.
    bool close();

  private:
    bool entry(const char* key, char type, const void* value);

    const SdBus& api_;
    sd_bus_message* message_;
    bool ok_;
};

// Calls `entry` with each key; the handler reads the value (entering the variant) and
// returns true, or returns false to have it skipped. False when the dictionary is broken.
bool ReadOptions(const SdBus& api, sd_bus_message* message,
                 const std::function<bool(const char* key)>& entry);
// Reads a variant holding a string or an object path; empty when it holds something else.
std::string ReadStringVariant(const SdBus& api, sd_bus_message* message);

// How a portal request ended.
enum class Answer { Granted, Refused, Failed, NoAnswer };

// One portal request. Make the call with `message()`, append the arguments (with
// `token()` as the handle_token option), then `run` it.
class PortalRequest {
  public:
    PortalRequest(Bus& bus, const char* interface, const char* method);
    ~PortalRequest();
    PortalRequest(const PortalRequest&) = delete;
    PortalRequest& operator=(const PortalRequest&) = delete;

    sd_bus_message* message() const { return call_.get(); }
    const std::string& token() const { return token_; }
    // Sends the call and waits for the Response until the deadline; a request left
    // unanswered is closed, so no dialog stays behind. `results` then reads the answer.
    Answer run(Clock::time_point deadline);
    sd_bus_message* results() const { return response_.get(); }

  private:
    bool listen();
    static int onResponse(sd_bus_message* message, void* self, sd_bus_error*);
    void close(const std::string& path);

    Bus& bus_;
    std::string owner_;  // the portal's unique name: only it may answer
    std::string token_;
    std::string predictedPath_;
    std::string handlePath_;  // the path the portal answered with
    Message call_;
    Message response_;
    sd_bus_slot* match_ = nullptr;
};

// The path a portal gives the request or session called `token` from `sender` (its
// unique bus name): ':1.42' becomes '1_42'.
std::string PortalObjectPath(const std::string& sender, const char* kind, const std::string& token);
// A token no earlier request of this process used.
std::string NewToken();

}  // namespace huevista::dbus
