// Telling a Wayland session from an X11 one: only XWayland in a session that says it is
// Wayland switches the backend to the desktop's services; a plain X server keeps every
// path of an X11 session even when the environment names a Wayland display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_session.h"
#include "x11_test_support.h"

namespace huevista::x11 {
namespace {

TEST(X11SessionTest, TheSessionsOwnWord) {
    struct Case {
        const char* waylandDisplay;
        const char* sessionType;
        bool wayland;
    };
    const Case cases[] = {
        {"wayland-0", nullptr, true},
        {nullptr, "wayland", true},
        {"", "wayland", true},
        {nullptr, "x11", false},
        {"", "x11", false},
        {nullptr, nullptr, false},
        {"", "", false},
        {nullptr, "Wayland", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionSaysWayland(c.waylandDisplay, c.sessionType), c.wayland)
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " / "
            << (c.sessionType ? c.sessionType : "(unset)");
}

// Sets an environment variable for the test's life.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(X11SessionTest, APlainServerKeepsTheX11PathsWhateverTheEnvironmentSays) {
    x11test::Probe probe;
    EXPECT_FALSE(ServerIsXWayland(probe.display()));
    const ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
    const ScopedVariable type("XDG_SESSION_TYPE", "wayland");
    // No session bus either: the desktop's services would fail at once if they were asked.
    const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    std::string error;
    const std::unique_ptr<Platform> platform = CreateX11Platform(error);
    ASSERT_TRUE(platform) << error;
    Bitmap picture;
    EXPECT_TRUE(platform->captureScreen({0, 0, 16, 16}, picture)) << platform->captureProblem();
    EXPECT_EQ(platform->captureProblem(), "");
    EXPECT_EQ(platform->hotKeyReach(), HotKeyReach::Everywhere);
}

}  // namespace
}  // namespace huevista::x11
