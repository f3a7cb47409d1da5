// The contract on an X11 server (scripts/x11-session.sh: Xvfb with openbox, or with no
// window manager): the clipboard read with xclip, the hot key held by a second
// connection's grab.

#include <algorithm>
#include <cstdlib>

#include "platform/x11/x11_platform.h"
#include "platform_contract.h"
#include "x11/x11_test_support.h"

namespace huevista::contract {
namespace {

using namespace std::chrono_literals;

class X11Backend final : public Backend {
  public:
    std::unique_ptr<Platform> create(std::string& error) override {
        return CreateX11Platform(error);
    }

    // A new connection's windows may get the identifiers of the last test's windows: the
    // window manager must be done with those first, or its late moves and reparenting of
    // the old windows land on the new ones.
    void finished(const std::vector<WindowHandle>& windows) override {
        x11test::WaitUntil(
            [&] {
                for (long managed : probe_.cardinals(probe_.root(), "_NET_CLIENT_LIST"))
                    if (std::find(windows.begin(), windows.end(),
                                  static_cast<WindowHandle>(managed)) != windows.end())
                        return false;
                return true;
            },
            nullptr, 2s);
    }

    std::optional<std::string> clipboardText(Platform&, const Pump& pump) override {
        const auto read = x11test::RunProgram({"xclip", "-o", "-selection", "clipboard"}, pump);
        if (read.status != 0) return std::nullopt;
        return read.output;
    }

    bool holdHotKeyElsewhere(Platform&, HotKey key) override {
        return probe_.errorOf([&] {
            XGrabKey(probe_.display(), keyCode(key), modifiers(key), probe_.root(), True,
                     GrabModeAsync, GrabModeAsync);
        }) == Success;
    }
    void releaseHotKeyElsewhere(Platform&, HotKey key) override {
        XUngrabKey(probe_.display(), keyCode(key), modifiers(key), probe_.root());
        XSync(probe_.display(), False);
    }

    std::string overlayNeverCovers() const override {
        const char* wm = std::getenv("HUEVISTA_WM");
        if (wm == nullptr || std::string(wm) != "none") return {};
        return "with no window manager the backend raises the always-on-top windows itself, "
               "over the overlay too";
    }

  private:
    KeyCode keyCode(HotKey key) {
        const KeySym symbol = key.key >= U'0' && key.key <= U'9'
                                  ? XK_0 + static_cast<KeySym>(key.key - U'0')
                                  : XK_a + static_cast<KeySym>(key.key - U'A');
        return XKeysymToKeycode(probe_.display(), symbol);
    }
    static unsigned modifiers(HotKey key) {
        return ((key.modifiers & kControl) ? ControlMask : 0u) |
               ((key.modifiers & kShift) ? ShiftMask : 0u) |
               ((key.modifiers & kAlt) ? Mod1Mask : 0u);
    }

    x11test::Probe probe_;
};

INSTANTIATE_TEST_SUITE_P(Backend, PlatformContract,
                         ::testing::Values(BackendFactory{
                             "X11", [] { return std::make_unique<X11Backend>(); }}),
                         BackendName);

}  // namespace
}  // namespace huevista::contract
