#pragma once

#include <map>

#include "platform/platform.h"
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

// One system-wide hot key per window, through RegisterHotKey; its presses arrive at the
// window as WM_HOTKEY.
class HotKeys {
  public:
    ~HotKeys();
    // False, with nothing registered, when another program holds the key.
    bool registerKey(WindowHandle window, HWND hwnd, HotKey key);
    void unregisterKey(WindowHandle window);

  private:
    std::map<WindowHandle, HWND> registered_;
};

}  // namespace huevista::win32
