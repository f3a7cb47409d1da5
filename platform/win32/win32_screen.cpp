// The screen, following MSDN: GetSystemMetrics (SM_CXSCREEN, SM_CYSCREEN for the primary
// monitor; SM_XVIRTUALSCREEN... for all of them), and BitBlt from the screen DC with
// CAPTUREBLT so layered windows are in the capture. The manifest declares per-monitor
// dpi awareness, so all of these are physical pixels.
// Dpi ("High DPI Desktop Application Development on Windows"): GetDpiForSystem,
// GetDpiForWindow and GetSystemMetricsForDpi came with Windows 10 version 1607, so they
// are looked up in user32 at run time; before them every window has the system dpi,
// GetDeviceCaps LOGPIXELSX of the screen, and GetSystemMetrics answers for it.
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

namespace {

constexpr int kBaseDpi = 96;

// The dpi functions of newer user32s; null where the running Windows has none.
struct DpiFunctions {
    UINT(WINAPI* forSystem)() = nullptr;
    UINT(WINAPI* forWindow)(HWND) = nullptr;
    int(WINAPI* systemMetricsForDpi)(int, UINT) = nullptr;
};

template <typename Function>
void Find(HMODULE module, const char* name, Function& function) {
    // FARPROC goes through void (*)(), the one function pointer type that converts to
    // any other without -Wcast-function-type.
    using Generic = void (*)();
    function = reinterpret_cast<Function>(reinterpret_cast<Generic>(GetProcAddress(module, name)));
}

const DpiFunctions& Dpi() {
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            Find(user32, "GetDpiForSystem", found.forSystem);
            Find(user32, "GetDpiForWindow", found.forWindow);
            Find(user32, "GetSystemMetricsForDpi", found.systemMetricsForDpi);
        }
        return found;
    }();
    return functions;
}

int ScreenDeviceDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return kBaseDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int SystemDpi() {
    if (Dpi().forSystem)
        if (const UINT dpi = Dpi().forSystem(); dpi > 0) return static_cast<int>(dpi);
    return ScreenDeviceDpi();
}

int WindowDpi(HWND window) {
    if (Dpi().forWindow && window)
        if (const UINT dpi = Dpi().forWindow(window); dpi > 0) return static_cast<int>(dpi);
    return SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
    if (Dpi().systemMetricsForDpi && dpi > 0)
        return Dpi().systemMetricsForDpi(index, static_cast<UINT>(dpi));
    return GetSystemMetrics(index);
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
