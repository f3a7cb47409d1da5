// Input translation: core pointer events (buttons 1-3; 4-7 are the wheel and ignored)
// and key presses looked up through XLookupString so the keyboard layout and Shift apply.

#include "platform/x11/x11_input.h"

#include "platform/unix/keysyms.h"

namespace huevista::x11 {
namespace {

// The Unicode character of a printable keysym, lower case; 0 for anything else.
char32_t CharacterOf(KeySym keysym) {
    KeySym lower = keysym;
    KeySym upper = keysym;
    // Shift and Caps Lock give the same character: XK_A (0x41) becomes 0x61, so Shift shows only
    // in the event's modifiers.
    XConvertCase(keysym, &lower, &upper);
    // Latin-1 keysyms equal their code points. Space (0x20) falls outside both ranges, so it
    // counts as a key only if NamedKey knows it.
    if ((lower >= 0x21 && lower <= 0x7E) || (lower >= 0xA0 && lower <= 0xFF))
        return static_cast<char32_t>(lower);
    // Other Unicode keysyms are the code point plus 0x01000000: 0x010020AC gives U+20AC. Older
    // keysyms outside both forms, such as Cyrillic 0x6C1, end as 0.
    if ((lower & 0xFF000000) == 0x01000000) return static_cast<char32_t>(lower & 0x00FFFFFF);
    return 0;
}

}  // namespace

unsigned ModifiersOf(unsigned int state) {
    unsigned modifiers = 0;
    if (state & ShiftMask) modifiers |= kShift;
    if (state & ControlMask) modifiers |= kControl;
    if (state & Mod1Mask) modifiers |= kAlt;
    return modifiers;
}

bool TranslateButton(const XButtonEvent& button, Event& event) {
    switch (button.button) {
        case Button1:
            event.button = MouseButton::Left;
            break;
        case Button2:
            event.button = MouseButton::Middle;
            break;
        case Button3:
            event.button = MouseButton::Right;
            break;
        default:
            // Nothing has been written to the event yet, unlike a false from TranslateKey.
            return false;
    }
    event.type = button.type == ButtonPress ? EventType::MouseDown : EventType::MouseUp;
    event.window = static_cast<WindowHandle>(button.window);
    event.position = {button.x, button.y};
    event.screenPosition = {button.x_root, button.y_root};
    // X reports the state from just before the event; its button bits are dropped here.
    event.modifiers = ModifiersOf(button.state);
    return true;
}

void TranslateMotion(const XMotionEvent& motion, Event& event) {
    event.type = EventType::MouseMove;
    event.window = static_cast<WindowHandle>(motion.window);
    event.position = {motion.x, motion.y};
    event.screenPosition = {motion.x_root, motion.y_root};
    event.modifiers = ModifiersOf(motion.state);
}

bool TranslateKey(XKeyEvent& key, Event& event) {
    char text[16];
    KeySym keysym = NoSymbol;
    // Only the keysym is used; the text is discarded.
    XLookupString(&key, text, sizeof(text), &keysym, nullptr);
    event.type = EventType::KeyDown;
    event.window = static_cast<WindowHandle>(key.window);
    event.modifiers = ModifiersOf(key.state);
    // Named keys are tried first, so a keysym known there never becomes a character.
    event.key = NamedKey(static_cast<std::uint32_t>(keysym));
    if (event.key != Key::NoKey) return true;
    event.character = CharacterOf(keysym);
    // Type, window and modifiers are already set here, so the event is only meaningful when the
    // result is true.
    if (event.character == 0) return false;
    event.key = Key::Character;
    return true;
}

}  // namespace huevista::x11
