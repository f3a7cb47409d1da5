// Hot keys (MSDN: RegisterHotKey, UnregisterHotKey, WM_HOTKEY). MOD_NOREPEAT keeps a held
// key from starting one pick after another.
#include "platform/win32/win32_hotkey.h"

namespace huevista::win32 {
namespace {

// The id is ours to choose; each window has at most one key.
constexpr int kHotKeyId = 1;

UINT ModifiersOf(const HotKey& key) {
    UINT modifiers = MOD_NOREPEAT;
    if ((key.modifiers & kShift) != 0) modifiers |= MOD_SHIFT;
    if ((key.modifiers & kControl) != 0) modifiers |= MOD_CONTROL;
    if ((key.modifiers & kAlt) != 0) modifiers |= MOD_ALT;
    return modifiers;
}

// Letters and digits are their own virtual-key codes, upper case.
UINT VirtualKeyOf(char32_t key) {
    if (key >= U'a' && key <= U'z') return static_cast<UINT>(key - U'a' + U'A');
    return static_cast<UINT>(key);
}

}  // namespace

HotKeys::~HotKeys() {
    for (const auto& [window, hwnd] : registered_)
        UnregisterHotKey(hwnd, kHotKeyId);
}

bool HotKeys::registerKey(WindowHandle window, HWND hwnd, HotKey key) {
    unregisterKey(window);
    if (!hwnd) return false;
    if (!RegisterHotKey(hwnd, kHotKeyId, ModifiersOf(key), VirtualKeyOf(key.key))) return false;
    registered_[window] = hwnd;
    return true;
}

void HotKeys::unregisterKey(WindowHandle window) {
    const auto it = registered_.find(window);
    if (it == registered_.end()) return;
    UnregisterHotKey(it->second, kHotKeyId);
    registered_.erase(it);
}

}  // namespace huevista::win32
