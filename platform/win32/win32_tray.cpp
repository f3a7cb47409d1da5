// The tray icon (MSDN: Shell_NotifyIconW with NOTIFYICONDATAW, "Notifications and the
// Notification Area", "Taskbar Creation Notification"). With the default version the
// callback message carries the mouse message in lParam: a left button's release is a click.
// The icon is drawn at the small icon size (SM_CXSMICON, at the system dpi the taskbar
// has), as NOTIFYICONDATAW asks, rather than left to the shell to scale.
#include "platform/win32/win32_tray.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/win32_dib.h"

namespace huevista::win32 {
namespace {

constexpr UINT kIconId = 1;
constexpr UINT kCallbackMessage = WM_APP + 1;

}  // namespace

HICON IconFromBitmap(const Bitmap& picture) {
    if (picture.empty()) return nullptr;
    const int width = picture.width();
    const int height = picture.height();
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!color) return nullptr;
    auto* out = static_cast<Pixel*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[y * width + x] = picture.pixel(x, y) | 0xFF000000u;
    // With alpha in the colour bitmap the mask is not used, but it must exist.
    const std::vector<WORD> maskBits(static_cast<std::size_t>((width + 15) / 16) * height, 0);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits.data());
    HICON icon = nullptr;
    if (mask) {
        ICONINFO iconInfo{};
        iconInfo.fIcon = TRUE;
        iconInfo.hbmMask = mask;
        iconInfo.hbmColor = color;
        icon = CreateIconIndirect(&iconInfo);
        DeleteObject(mask);
    }
    DeleteObject(color);
    return icon;
}

Tray::Tray(EventQueue& queue)
    : queue_(&queue), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

Tray::~Tray() {
    remove();
}

bool Tray::add(const IconPainter& icon, std::string_view hint) {
    releaseIcon();
    const int side = GetSystemMetrics(SM_CXSMICON);
    if (icon && side > 0) icon_ = IconFromBitmap(icon(side));
    hint_ = Widen(hint);
    wanted_ = true;
    // The icon may be there already (added before, or kept by a restarted taskbar).
    return notify(NIM_ADD) || notify(NIM_MODIFY);
}

void Tray::remove() {
    if (wanted_) notify(NIM_DELETE);
    wanted_ = false;
    releaseIcon();
}

bool Tray::handle(UINT message, WPARAM, LPARAM lParam) {
    if (message == kCallbackMessage) {
        if (LOWORD(lParam) == WM_LBUTTONUP) queue_->push(Event{.type = EventType::TrayClick});
        return true;
    }
    if (taskbarCreated_ != 0 && message == taskbarCreated_) {
        if (wanted_ && !notify(NIM_ADD)) notify(NIM_MODIFY);
        return true;
    }
    return false;
}

bool Tray::notify(DWORD command) const {
    if (!window_) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kIconId;
    if (command != NIM_DELETE) {
        data.uFlags = NIF_MESSAGE | NIF_TIP | (icon_ ? NIF_ICON : 0);
        data.uCallbackMessage = kCallbackMessage;
        data.hIcon = icon_;
        const std::size_t length = std::min(hint_.size(), std::size(data.szTip) - 1);
        std::copy_n(hint_.begin(), length, data.szTip);
    }
    return Shell_NotifyIconW(command, &data) != FALSE;
}

void Tray::releaseIcon() {
    if (icon_) DestroyIcon(icon_);
    icon_ = nullptr;
}

}  // namespace huevista::win32
