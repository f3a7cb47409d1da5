// The tray icon (MSDN: Shell_NotifyIconW with NOTIFYICONDATAW, "Notifications and the
// Notification Area", "Taskbar Creation Notification"). With the default version the
// callback message carries the mouse message in lParam: a left button's release is a click.
// The icon is made at the small icon size (SM_CXSMICON, at the system dpi the taskbar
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

Bitmap Resampled(const Bitmap& picture, Size size) {
    if (picture.empty() || size.width <= 0 || size.height <= 0) return {};
    const int sourceWidth = picture.width();
    const int sourceHeight = picture.height();
    Bitmap out(size.width, size.height);
    // Lengths in 1/size of a source pixel: a target pixel spans sourceWidth of them, a
    // source pixel size.width; the weights of one target pixel add up to their product.
    const auto overlap = [](int begin, int end, int cellBegin, int cellEnd) {
        return std::min(end, cellEnd) - std::max(begin, cellBegin);
    };
    const auto total = static_cast<std::uint64_t>(sourceWidth) * sourceHeight;
    for (int y = 0; y < size.height; ++y) {
        const int top = y * sourceHeight;
        const int bottom = top + sourceHeight;
        for (int x = 0; x < size.width; ++x) {
            const int left = x * sourceWidth;
            const int right = left + sourceWidth;
            std::uint64_t sums[3] = {};
            for (int sy = top / size.height; sy * size.height < bottom; ++sy) {
                const int wy = overlap(top, bottom, sy * size.height, (sy + 1) * size.height);
                for (int sx = left / size.width; sx * size.width < right; ++sx) {
                    const auto weight = static_cast<std::uint64_t>(
                        wy * overlap(left, right, sx * size.width, (sx + 1) * size.width));
                    const Pixel p = picture.pixel(sx, sy);
                    for (int channel = 0; channel < 3; ++channel)
                        sums[channel] += weight * ((p >> (8 * channel)) & 0xFF);
                }
            }
            Pixel p = 0;
            for (int channel = 0; channel < 3; ++channel)
                p |= static_cast<Pixel>((sums[channel] + total / 2) / total) << (8 * channel);
            out.setPixel(x, y, p);
        }
    }
    return out;
}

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

bool Tray::add(const Bitmap& icon, std::string_view hint) {
    releaseIcon();
    const Size wanted{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
    const bool fits = icon.size() == wanted || wanted.width <= 0 || wanted.height <= 0;
    icon_ = fits ? IconFromBitmap(icon) : IconFromBitmap(Resampled(icon, wanted));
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
