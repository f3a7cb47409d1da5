#pragma once

// What every backend promises alike, as one suite run on each: the headless desktop, X11
// (with a window manager and without one), Win32 and Wayland. Each test program links the
// suite and one backend's factory, which makes the platform and does for the suite what
// only that system can: read the clipboard as another program would, hold a hot key in
// another program's place, click as the user would.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace huevista::contract {

using Pump = std::function<void()>;

class Backend {
  public:
    virtual ~Backend() = default;
    // The platform under test; null, with the reason in `error`, when it cannot start.
    virtual std::unique_ptr<Platform> create(std::string& error) = 0;
    // Called once the platform is gone, with the windows it made.
    virtual void finished(const std::vector<WindowHandle>& /*windows*/) {}

    // What another program reads from the clipboard now; `pump` keeps the platform
    // answering while it reads. Nothing when it could not be read.
    virtual std::optional<std::string> clipboardText(Platform& platform, const Pump& pump) = 0;
    // Another program takes `key`; false when this system offers no way to arrange that.
    virtual bool holdHotKeyElsewhere(Platform& platform, HotKey key) = 0;
    virtual void releaseHotKeyElsewhere(Platform& platform, HotKey key) = 0;
    // The user clicks at `screenPoint`, as before every copy the program makes: Wayland
    // takes a selection only from a client the user has just given input. False where the
    // click is not needed and none was made.
    virtual bool click(Platform& /*platform*/, Point /*screenPoint*/, const Pump& /*pump*/) {
        return false;
    }

    // Where the backends part ways on something the program never asks for, the case
    // is skipped with this reason; empty where the backend does as the others do.
    // A capture reaching past the screen's edge.
    virtual std::string captureNotClamped() const { return {}; }
    // An overlay shown without placeOverlayBelow.
    virtual std::string overlayNeverCovers() const { return {}; }
    // The overlay kept below the panel, whatever the window manager does.
    virtual std::string overlayRaisedByWindowManager() const { return {}; }
    // A window hidden after it was shown leaves the screen.
    virtual std::string hiddenWindowStaysShown() const { return {}; }
};

struct BackendFactory {
    const char* name;
    std::function<std::unique_ptr<Backend>()> make;
};

inline std::string BackendName(const ::testing::TestParamInfo<BackendFactory>& info) {
    return info.param.name;
}

class PlatformContract : public ::testing::TestWithParam<BackendFactory> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A window of `kind` filled with `colour`, shown and on the screen.
    WindowHandle show(WindowKind kind, const Rect& bounds, Pixel colour);
    // What the window presents from now on, and every time the system asks again.
    void paint(WindowHandle window, Bitmap content);
    // Takes every event, keeping them, and presents each shown window again: what was
    // presented before a window reached the screen may have been lost.
    void pump();
    // Pumps until `done` holds or the time is up.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Pumps for a while, for checks that something does not happen.
    void linger(std::chrono::milliseconds time = std::chrono::milliseconds(300));
    // A capture of `area` matches `expected` (colour channels only).
    bool shows(const Rect& area, const Bitmap& expected);
    bool shows(const Rect& area, Pixel colour);

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Platform> platform_;
    std::map<WindowHandle, Bitmap> content_;
    std::vector<WindowHandle> created_;
    std::vector<Event> events_;
};

}  // namespace huevista::contract
