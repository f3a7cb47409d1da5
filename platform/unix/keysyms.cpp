/*
 * Translates a keysym to the program's key with one stateless switch, in which several keysyms may
 * share a key and unlisted ones fall through to the default.
 */
#include "platform/unix/keysyms.h"

namespace huevista {
namespace {

// The protocol's values (X11's keysymdef.h and xkbcommon-keysyms.h name them alike), so
// that this table needs neither library's headers.
enum Keysym : std::uint32_t {
    kSpace = 0x0020,
    kIsoLeftTab = 0xfe20,  // what Shift+Tab gives on most layouts
    kTab = 0xff09,
    kReturn = 0xff0d,
    kEscape = 0xff1b,
    kHome = 0xff50,
    kLeft = 0xff51,
    kUp = 0xff52,
    kRight = 0xff53,
    kDown = 0xff54,
    kPageUp = 0xff55,
    kPageDown = 0xff56,
    kEnd = 0xff57,
    kKeypadSpace = 0xff80,
    kKeypadEnter = 0xff8d,
    // The keypad's navigation block runs in the main block's order, 0x45 higher (Home 0xff50 to
    // 0xff95, End 0xff57 to 0xff9c), but Enter is 0x80 higher, so no single offset covers the
    // keypad.
    kKeypadHome = 0xff95,
    kKeypadLeft = 0xff96,
    kKeypadUp = 0xff97,
    kKeypadRight = 0xff98,
    kKeypadDown = 0xff99,
    kKeypadPageUp = 0xff9a,
    kKeypadPageDown = 0xff9b,
    kKeypadEnd = 0xff9c,
};

}  // namespace

Key NamedKey(std::uint32_t keysym) {
    switch (keysym) {
        case kReturn:
        case kKeypadEnter:
            return Key::Enter;
        case kEscape:
            return Key::Escape;
        case kTab:
        // Without this case Shift+Tab would give NoKey; as both give Tab, the direction must come
        // from the Shift state.
        case kIsoLeftTab:
            return Key::Tab;
        case kSpace:
        case kKeypadSpace:
            return Key::Space;
        case kLeft:
        case kKeypadLeft:
            return Key::Left;
        case kRight:
        case kKeypadRight:
            return Key::Right;
        case kUp:
        case kKeypadUp:
            return Key::Up;
        case kDown:
        case kKeypadDown:
            return Key::Down;
        case kHome:
        case kKeypadHome:
            return Key::Home;
        case kEnd:
        case kKeypadEnd:
            return Key::End;
        case kPageUp:
        case kKeypadPageUp:
            return Key::PageUp;
        case kPageDown:
        case kKeypadPageDown:
            return Key::PageDown;
        // Letters and digits end here, for example 0x61 for a.
        default:
            return Key::NoKey;
    }
}

}  // namespace huevista
