// The keys the program acts on, named from keysyms alike on X11 and Wayland: the keypad's
// keys mean what the main block's do, and printable keys are left to the backends.

#include "platform/unix/keysyms.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace huevista {
namespace {

struct KeysymCase {
    const char* name;
    std::uint32_t keysym;
    Key key;
};

// Named as X11's headers name them: the table in the program writes the numbers itself.
constexpr KeysymCase kCases[] = {
    {"Return", XK_Return, Key::Enter},
    {"KP_Enter", XK_KP_Enter, Key::Enter},
    {"Escape", XK_Escape, Key::Escape},
    {"Tab", XK_Tab, Key::Tab},
    {"ISO_Left_Tab (Shift+Tab)", XK_ISO_Left_Tab, Key::Tab},
    {"space", XK_space, Key::Space},
    {"KP_Space", XK_KP_Space, Key::Space},
    {"Left", XK_Left, Key::Left},
    {"KP_Left", XK_KP_Left, Key::Left},
    {"Right", XK_Right, Key::Right},
    {"KP_Right", XK_KP_Right, Key::Right},
    {"Up", XK_Up, Key::Up},
    {"KP_Up", XK_KP_Up, Key::Up},
    {"Down", XK_Down, Key::Down},
    {"KP_Down", XK_KP_Down, Key::Down},
    {"Home", XK_Home, Key::Home},
    {"KP_Home", XK_KP_Home, Key::Home},
    {"End", XK_End, Key::End},
    {"KP_End", XK_KP_End, Key::End},
    {"Prior (Page Up)", XK_Prior, Key::PageUp},
    {"KP_Prior", XK_KP_Prior, Key::PageUp},
    {"Next (Page Down)", XK_Next, Key::PageDown},
    {"KP_Next", XK_KP_Next, Key::PageDown},
    // Printable keys and keys the program has no use for.
    {"a", XK_a, Key::NoKey},
    {"A", XK_A, Key::NoKey},
    {"KP_5 (Begin)", XK_KP_Begin, Key::NoKey},
    {"F1", XK_F1, Key::NoKey},
    {"Shift_L", XK_Shift_L, Key::NoKey},
};

TEST(KeysymsTest, NamesTheKeysTheProgramActsOn) {
    for (const KeysymCase& c : kCases)
        EXPECT_EQ(NamedKey(c.keysym), c.key) << c.name;
}

}  // namespace
}  // namespace huevista
