#pragma once

// What the X11 suite needs around the platform under test: a second connection that
// looks at the server as another program would, child processes (xclip, xdotool,
// trayer, our helpers) run while the platform keeps answering the server, bounded
// waits for events, and an XSETTINGS manager of our own.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_xlib.h"

namespace huevista::x11test {

// Another client of the same server.
class Probe {
  public:
    Probe();
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }

    Point rootPosition(Window window);
    Size size(Window window);
    // The window manager's frame around `window`, or the window itself.
    Window topLevel(Window window);
    Window parent(Window window);
    bool viewable(Window window);
    // The root's children, bottom to top.
    std::vector<Window> stackingOrder();
    std::vector<long> cardinals(Window window, const char* property);
    // The bytes of an 8-bit property, and its type's name.
    std::string text(Window window, const char* property, std::string* type = nullptr);
    // The first window below `from` whose WM_NAME is `name`, or 0.
    Window findByName(const std::string& name, Window from = 0);
    // Sends a request and reports the error code it caused (Success when none).
    int errorOf(const std::function<void()>& request);

  private:
    Display* display_;
};

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not end on its own in time
    std::string output;
};

using Pump = std::function<void()>;

// Monitors as xrandr writes their geometry, "WxH+X+Y", the primary marked with a
// trailing '*', separated by spaces; the dpi is left out.
std::string Describe(const std::vector<Monitor>& monitors);

// Runs a program (no shell), calling `pump` while it runs so the platform answers
// selection requests; stdout and stderr are collected. Killed after `timeout`.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const Pump& pump,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Starts a program in the background; its pid.
int StartProgram(const std::vector<std::string>& arguments);
void StopProgram(int pid);

// Calls `pump` and checks `done` until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, const Pump& pump,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The data of an _XSETTINGS_SETTINGS property, written setting by setting in either byte
// order, padded as the XSETTINGS protocol lays it out.
class XSettingsData {
  public:
    explicit XSettingsData(bool msbFirst = false) : msbFirst_(msbFirst) {}

    XSettingsData& integer(std::string_view name, std::int32_t value);
    XSettingsData& text(std::string_view name, std::string_view value);
    XSettingsData& colour(std::string_view name, std::uint16_t red, std::uint16_t green,
                          std::uint16_t blue, std::uint16_t alpha);

    // The whole property: the header, claiming as many settings as were written unless
    // `claimed` says otherwise, then the settings.
    std::vector<unsigned char> bytes() const { return bytes(count_); }
    std::vector<unsigned char> bytes(std::uint32_t claimed) const;

  private:
    void header(std::uint8_t type, std::string_view name);
    void card(std::vector<unsigned char>& out, std::uint32_t value, int size) const;
    void padded(std::string_view text);

    bool msbFirst_;
    std::uint32_t count_ = 0;
    std::vector<unsigned char> settings_;
};

// A settings daemon played on a connection of its own: publishes `settings` on its window
// (none when empty), then owns _XSETTINGS_S<screen> and says so with MANAGER on the root.
// Gone, with its connection, when destroyed.
class SettingsManager {
  public:
    explicit SettingsManager(const std::vector<unsigned char>& settings);
    ~SettingsManager();
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    void publish(const std::vector<unsigned char>& data);
    Window window() const { return window_; }

  private:
    Display* display_;
    Window window_ = 0;
};

}  // namespace huevista::x11test
