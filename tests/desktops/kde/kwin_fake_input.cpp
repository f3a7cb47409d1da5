// The test's pointer and keyboard in a KDE Plasma session: KWin's fake input device
// (org_kde_kwin_fake_input), which KWin feeds into its own input handling as it does a
// remote desktop's, so that Wayland and Xwayland clients alike get the events. KWin offers
// the interface only to programs a desktop file trusts with it (X-KDE-Wayland-Interfaces;
// scripts/kde-session.sh --trust writes one). Driven by lines on standard input:
//   move X Y          moves the pointer to (X, Y) of the layout, in logical pixels
//   press [BUTTON]    presses a button: left (the default), right or middle
//   release [BUTTON]  releases it
//   click [BUTTON]    both
//   key COMBO         presses the keys of COMBO in order and releases them in reverse,
//                     e.g. ctrl+shift+p, escape
// Prints "ready" once the device exists and "ok" after each line the compositor has
// handled; a line it cannot read ends it with status 2. One process serves a whole case:
// a device made anew for every click loses clicks on managed X windows.

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fake-input-client.h"

namespace {

org_kde_kwin_fake_input* fake_input = nullptr;
std::uint32_t fake_input_version = 0;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0) return;
    // Absolute motion came in version 3, keys in 4, a destructor in 5.
    if (version < 4) return;
    fake_input_version = version < 5 ? version : 5;
    fake_input = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, fake_input_version));
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

bool Button(const std::string& name, std::uint32_t& code) {
    static const std::map<std::string, std::uint32_t> buttons = {
        {"left", BTN_LEFT}, {"right", BTN_RIGHT}, {"middle", BTN_MIDDLE}};
    const auto found = buttons.find(name.empty() ? "left" : name);
    if (found == buttons.end()) return false;
    code = found->second;
    return true;
}

bool Key(const std::string& name, std::uint32_t& code) {
    static const std::map<std::string, std::uint32_t> keys = {{"ctrl", KEY_LEFTCTRL},
                                                              {"shift", KEY_LEFTSHIFT},
                                                              {"alt", KEY_LEFTALT},
                                                              {"super", KEY_LEFTMETA},
                                                              {"escape", KEY_ESC},
                                                              {"return", KEY_ENTER},
                                                              {"tab", KEY_TAB},
                                                              {"space", KEY_SPACE},
                                                              {"a", KEY_A},
                                                              {"c", KEY_C},
                                                              {"h", KEY_H},
                                                              {"p", KEY_P},
                                                              {"q", KEY_Q},
                                                              {"v", KEY_V},
                                                              {"x", KEY_X}};
    const auto found = keys.find(name);
    if (found == keys.end()) return false;
    code = found->second;
    return true;
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kwin_fake_input: no Wayland compositor\n");
        return 1;
    }
    static const wl_registry_listener listener = {Global, GlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, nullptr);
    wl_display_roundtrip(display);
    if (fake_input == nullptr) {
        std::fprintf(stderr,
                     "kwin_fake_input: the compositor offers us no org_kde_kwin_fake_input "
                     "(version 4): no desktop file trusts this program with it\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "Huevista tests", "the tests' input");
    if (wl_display_roundtrip(display) < 0) return 1;
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        std::uint32_t code = 0;
        if (command == "move") {
            double x = 0, y = 0;
            std::istringstream numbers(line);
            if (!(numbers >> command >> x >> y)) {
                std::fprintf(stderr, "kwin_fake_input: move needs X Y\n");
                return 2;
            }
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(x),
                                                            wl_fixed_from_double(y));
        } else if (command == "press" || command == "release" || command == "click") {
            if (!Button(argument, code)) {
                std::fprintf(stderr, "kwin_fake_input: no button %s\n", argument.c_str());
                return 2;
            }
            if (command != "release") {
                org_kde_kwin_fake_input_button(fake_input, code, WL_POINTER_BUTTON_STATE_PRESSED);
                // KWin handles the press before the release comes in.
                if (command == "click" && wl_display_roundtrip(display) < 0) return 1;
            }
            if (command != "press")
                org_kde_kwin_fake_input_button(fake_input, code, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (command == "key") {
            std::vector<std::uint32_t> codes;
            std::istringstream combo(argument);
            std::string name;
            while (std::getline(combo, name, '+')) {
                if (!Key(name, code)) {
                    std::fprintf(stderr, "kwin_fake_input: no key %s\n", name.c_str());
                    return 2;
                }
                codes.push_back(code);
            }
            if (codes.empty()) {
                std::fprintf(stderr, "kwin_fake_input: key needs a combination\n");
                return 2;
            }
            // Each key on its own round trip, as a hand's keys come one after another.
            for (const std::uint32_t key : codes) {
                org_kde_kwin_fake_input_keyboard_key(fake_input, key,
                                                     WL_KEYBOARD_KEY_STATE_PRESSED);
                if (wl_display_roundtrip(display) < 0) return 1;
            }
            for (auto key = codes.rbegin(); key != codes.rend(); ++key) {
                org_kde_kwin_fake_input_keyboard_key(fake_input, *key,
                                                     WL_KEYBOARD_KEY_STATE_RELEASED);
                if (wl_display_roundtrip(display) < 0) return 1;
            }
        } else if (!command.empty()) {
            std::fprintf(stderr, "kwin_fake_input: cannot read '%s'\n", line.c_str());
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) return 1;
        std::cout << "ok" << std::endl;
    }
    if (fake_input_version >= 5) org_kde_kwin_fake_input_destroy(fake_input);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
