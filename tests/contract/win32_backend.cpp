// The contract on Win32 (Wine's user32 and gdi32 on a private X display): the clipboard
// read through the clipboard's own calls, the hot key held by a thread registration as
// another program's would be.

#include <cstdlib>

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_platform.h"
#include "platform_contract.h"

namespace huevista::contract {
namespace {

constexpr int kOtherProgramsKey = 0x5EED;

bool WindowManagerRuns() {
    const char* wm = std::getenv("HUEVISTA_WM");
    return wm != nullptr && std::string(wm) != "none";
}

// The major version of the Wine the program runs on; 0 on Windows.
int WineMajorVersion() {
    const char* (*version)() = nullptr;
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"))
        win32::Find(ntdll, "wine_get_version", version);
    return version ? std::atoi(version()) : 0;
}

std::string Narrow(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

class Win32Backend final : public Backend {
  public:
    std::unique_ptr<Platform> create(std::string& error) override {
        return CreateWin32Platform(error);
    }

    std::optional<std::string> clipboardText(Platform&, const Pump&) override {
        if (!OpenClipboard(nullptr)) return std::nullopt;
        std::optional<std::string> text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = Narrow(chars);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }

    bool holdHotKeyElsewhere(Platform&, HotKey key) override {
        return RegisterHotKey(nullptr, kOtherProgramsKey, modifiers(key),
                              static_cast<UINT>(key.key)) != FALSE;
    }
    void releaseHotKeyElsewhere(Platform&, HotKey) override {
        UnregisterHotKey(nullptr, kOtherProgramsKey);
    }

    std::string captureNotClamped() const override {
        return "Win32 keeps the area's size and leaves black what lies off the screen";
    }
    // Wine marks a window that covers the screen full-screen, and a window manager keeps
    // such a window above all others while it has the focus, which it keeps: without a
    // recent click the panel's activation is refused. Windows has no such layer.
    std::string overlayRaisedByWindowManager() const override {
        if (!WindowManagerRuns()) return {};
        return "under Wine a window manager keeps the full-screen overlay above the panel "
               "while it has the focus; run with no window manager";
    }
    // Wine 10 gives a window it shows to the window manager and, until the window manager
    // has set the window's WM_STATE, holds back every later map or unmap of it. With no
    // window manager nothing sets WM_STATE, and a window once shown stays on the screen
    // after SW_HIDE (Wine 8 unmaps it at once). Wine's Managed=N is no way round: Wine
    // then raises a window it activates above the topmost ones on the X server, Wine 8
    // too, so the overlay's stacking could not be checked.
    std::string hiddenWindowStaysShown() const override {
        if (WindowManagerRuns() || WineMajorVersion() < 10) return {};
        return "Wine 10 and later keep a shown window mapped until a window manager answers "
               "for it; run with one";
    }

  private:
    static UINT modifiers(HotKey key) {
        return ((key.modifiers & kControl) ? MOD_CONTROL : 0u) |
               ((key.modifiers & kShift) ? MOD_SHIFT : 0u) |
               ((key.modifiers & kAlt) ? MOD_ALT : 0u);
    }
};

INSTANTIATE_TEST_SUITE_P(Backend, PlatformContract,
                         ::testing::Values(BackendFactory{
                             "Win32", [] { return std::make_unique<Win32Backend>(); }}),
                         BackendName);

}  // namespace
}  // namespace huevista::contract
