// The screen, following MSDN: GetSystemMetrics (SM_CXSCREEN, SM_CYSCREEN for the primary
// monitor; SM_XVIRTUALSCREEN... for all of them), GetDeviceCaps LOGPIXELSX, and BitBlt
// from the screen DC with CAPTUREBLT so layered windows are in the capture. The manifest
// declares per-monitor dpi awareness, so all of these are physical pixels.
#include "platform/win32/win32_screen.h"

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_dib.h"

namespace huevista::win32 {

Size PrimaryScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect VirtualScreenRect() {
    const Point topLeft{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
    return Rect::FromSize(
        topLeft, {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 96;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

bool CaptureScreen(const Rect& area, Bitmap& target) {
    if (area.empty()) return false;
    if (target.size() != area.size() || !DibOf(target)) target = CreateDibBitmap(area.size());
    DibStorage* dib = DibOf(target);
    if (!dib) return false;

    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    HDC memory = CreateCompatibleDC(screen);
    bool copied = false;
    if (memory) {
        HGDIOBJ previous = SelectObject(memory, dib->bitmap());
        copied = BitBlt(memory, 0, 0, area.width(), area.height(), screen, area.left, area.top,
                        SRCCOPY | CAPTUREBLT) != FALSE;
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    GdiFlush();  // the pixels are read by the CPU next
    return copied;
}

}  // namespace huevista::win32
