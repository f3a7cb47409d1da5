// The screen, following MSDN: GetSystemMetrics (SM_CXSCREEN, SM_CYSCREEN for the primary
// monitor; SM_XVIRTUALSCREEN... for all of them), EnumDisplayMonitors and
// GetMonitorInfoW ("Multiple Display Monitors"), GetCursorPos, and BitBlt from the screen
// DC with CAPTUREBLT so layered windows are in the capture. The screen DC spans the
// virtual screen in screen coordinates, negative left of and above the primary monitor.
// The manifest declares per-monitor dpi awareness, so all of these are physical pixels.
// Dpi ("High DPI Desktop Application Development on Windows"): GetDpiForSystem,
// GetDpiForWindow and GetSystemMetricsForDpi came with Windows 10 version 1607, so they
// are looked up in user32 at run time; before them every window has the system dpi,
// GetDeviceCaps LOGPIXELSX of the screen, and GetSystemMetrics answers for it. A
// monitor's own dpi comes from GetDpiForMonitor, in shcore.dll since Windows 8.1, which
// is loaded at run time too.
#include "platform/win32/win32_screen.h"

#include <utility>
#include <vector>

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

// MONITOR_DPI_TYPE's MDT_EFFECTIVE_DPI: the dpi the user's scale setting gives a monitor.
constexpr int kEffectiveDpi = 0;

// The dpi functions of newer user32s and of shcore; null where the running Windows has
// none.
struct DpiFunctions {
    UINT(WINAPI* forSystem)() = nullptr;
    UINT(WINAPI* forWindow)(HWND) = nullptr;
    int(WINAPI* systemMetricsForDpi)(int, UINT) = nullptr;
    HRESULT(WINAPI* forMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};

const DpiFunctions& Dpi() {
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            Find(user32, "GetDpiForSystem", found.forSystem);
            Find(user32, "GetDpiForWindow", found.forWindow);
            Find(user32, "GetSystemMetricsForDpi", found.systemMetricsForDpi);
        }
        // From System32 only, never from the program's folder; kept loaded for good.
        if (HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
            Find(shcore, "GetDpiForMonitor", found.forMonitor);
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

int MonitorDpi(HMONITOR monitor, int systemDpi) {
    UINT x = 0;
    UINT y = 0;
    if (Dpi().forMonitor && SUCCEEDED(Dpi().forMonitor(monitor, kEffectiveDpi, &x, &y)) && x > 0)
        return static_cast<int>(x);
    return systemDpi;
}

struct Enumeration {
    std::vector<Monitor> monitors;
    int systemDpi;
};

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data) {
    auto& found = *reinterpret_cast<Enumeration*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(handle, &info)) return TRUE;  // gone since the list was made
    const RECT& r = info.rcMonitor;
    found.monitors.push_back({.area = {static_cast<int>(r.left), static_cast<int>(r.top),
                                       static_cast<int>(r.right), static_cast<int>(r.bottom)},
                              .primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0,
                              .dpi = MonitorDpi(handle, found.systemDpi)});
    return TRUE;
}

}  // namespace

std::vector<Monitor> Monitors() {
    Enumeration found{.monitors = {}, .systemDpi = SystemDpi()};
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&found));
    if (found.monitors.empty())
        found.monitors.push_back(
            {.area = VirtualScreenRect(), .primary = true, .dpi = found.systemDpi});
    return std::move(found.monitors);
}

Point PointerPosition() {
    POINT pointer{};
    if (GetCursorPos(&pointer)) return {static_cast<int>(pointer.x), static_cast<int>(pointer.y)};
    const DWORD last = GetMessagePos();
    return {GET_X_LPARAM(last), GET_Y_LPARAM(last)};
}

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

int RectDpi(const Rect& bounds) {
    // A system without a window's own dpi gives every window the system's.
    if (!Dpi().forWindow) return SystemDpi();
    const RECT area{bounds.left, bounds.top, bounds.right, bounds.bottom};
    return MonitorDpi(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), SystemDpi());
}

int SystemMetricForDpi(int index, int dpi) {
    if (Dpi().systemMetricsForDpi && dpi > 0)
        return Dpi().systemMetricsForDpi(index, static_cast<UINT>(dpi));
    return GetSystemMetrics(index);
}

bool CaptureScreen(const Rect& area, Bitmap& target) {
    // An area with no pixel of the screen in it reads nothing, as on X11.
    const Rect onScreen = area.intersected(VirtualScreenRect());
    if (onScreen.empty()) {
        target = Bitmap();
        return false;
    }
    if (target.size() != area.size() || !DibOf(target)) target = CreateDibBitmap(area.size());
    DibStorage* dib = DibOf(target);
    if (!dib) return false;

    // What a screen DC gives for pixels off the virtual screen is not defined (Wine's copies
    // nothing at all of a rectangle that reaches past it): only the part on the screen is
    // copied, to its place in the target, and the rest is black.
    if (onScreen != area) target.fill(0);

    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    HDC memory = CreateCompatibleDC(screen);
    bool copied = false;
    if (memory) {
        HGDIOBJ previous = SelectObject(memory, dib->bitmap());
        copied = BitBlt(memory, onScreen.left - area.left, onScreen.top - area.top,
                        onScreen.width(), onScreen.height(), screen, onScreen.left, onScreen.top,
                        SRCCOPY | CAPTUREBLT) != FALSE;
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    GdiFlush();  // the pixels are read by the CPU next
    return copied;
}

}  // namespace huevista::win32
