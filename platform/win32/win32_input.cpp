// Keyboard input (MSDN: "Keyboard Input", "Virtual-Key Codes", GetKeyState,
// MapVirtualKeyW with MAPVK_VK_TO_CHAR). Letters arrive as their upper-case virtual-key
// codes and are reported lower case, as the platform's Key::Character asks.
#include "platform/win32/win32_input.h"

namespace huevista::win32 {
namespace {

bool Held(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

Key NamedKey(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
            return Key::Enter;
        case VK_ESCAPE:
            return Key::Escape;
        case VK_TAB:
            return Key::Tab;
        case VK_SPACE:
            return Key::Space;
        case VK_LEFT:
            return Key::Left;
        case VK_RIGHT:
            return Key::Right;
        case VK_UP:
            return Key::Up;
        case VK_DOWN:
            return Key::Down;
        case VK_HOME:
            return Key::Home;
        case VK_END:
            return Key::End;
        case VK_PRIOR:
            return Key::PageUp;
        case VK_NEXT:
            return Key::PageDown;
        default:
            return Key::NoKey;
    }
}

// The character a printable key types without Shift, or 0.
char32_t UnshiftedCharacter(WPARAM virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char32_t>(virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9') return static_cast<char32_t>(virtualKey);
    // The top bit marks a dead key; its character comes only with the next key.
    const UINT mapped = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR);
    if (mapped == 0 || (mapped & 0x80000000u) != 0) return 0;
    const auto character = static_cast<char32_t>(mapped & 0xFFFFu);
    if (character < 0x21 || character == 0x7F) return 0;
    return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
}

}  // namespace

unsigned KeyboardModifiers() {
    unsigned modifiers = 0;
    if (Held(VK_SHIFT)) modifiers |= kShift;
    if (Held(VK_CONTROL)) modifiers |= kControl;
    if (Held(VK_MENU)) modifiers |= kAlt;
    return modifiers;
}

unsigned MouseModifiers(WPARAM wParam) {
    unsigned modifiers = 0;
    if ((wParam & MK_SHIFT) != 0) modifiers |= kShift;
    if ((wParam & MK_CONTROL) != 0) modifiers |= kControl;
    if (Held(VK_MENU)) modifiers |= kAlt;
    return modifiers;
}

bool TranslateKey(WPARAM virtualKey, Event& event) {
    event.key = NamedKey(virtualKey);
    event.character = 0;
    if (event.key != Key::NoKey) return true;
    event.character = UnshiftedCharacter(virtualKey);
    if (event.character == 0) return false;
    event.key = Key::Character;
    return true;
}

}  // namespace huevista::win32
