#pragma once

// A hidden top-level window that is never shown: it owns the clipboard, receives the
// tray icon's clicks and the broadcasts that only top-level windows get
// (TaskbarCreated, WM_DISPLAYCHANGE). A message-only window would miss the broadcasts.

#include <functional>
#include <string>

#include "platform/win32/win32_api.h"

namespace huevista::win32 {

class MessageWindow {
  public:
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Creates the window; false, with the reason in `error`, when Windows refuses.
    bool create(std::string& error);
    ~MessageWindow();

    HWND hwnd() const { return hwnd_; }
    // Every message reaches `handler` first; it returns true when it used the message.
    void setHandler(Handler handler) { handler_ = std::move(handler); }

  private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    ATOM class_ = 0;
    Handler handler_;
};

}  // namespace huevista::win32
