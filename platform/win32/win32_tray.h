#pragma once

// The notification-area icon, kept while the program wants it and added again whenever
// the taskbar restarts.

#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/event_queue.h"
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

class Tray {
  public:
    explicit Tray(EventQueue& queue);
    ~Tray();
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // The hidden window that hears the icon's clicks.
    void attach(HWND window) { window_ = window; }
    // False when there is no taskbar to show the icon in; it is shown when one starts.
    bool add(const IconPainter& icon, std::string_view hint);
    void remove();
    // A message of the hidden window: true when it was the tray's.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    bool notify(DWORD command) const;
    void releaseIcon();

    EventQueue* queue_;
    HWND window_ = nullptr;
    UINT taskbarCreated_;
    HICON icon_ = nullptr;
    std::wstring hint_;
    bool wanted_ = false;
};

// An icon with the bitmap's pixels, fully opaque (MSDN: CreateIconIndirect, ICONINFO).
HICON IconFromBitmap(const Bitmap& picture);

}  // namespace huevista::win32
