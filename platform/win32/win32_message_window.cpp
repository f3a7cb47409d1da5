// The hidden window (MSDN: "Window Features", hidden windows; "Taskbar Creation
// Notification" is broadcast to top-level windows only, hence not HWND_MESSAGE).
#include "platform/win32/win32_message_window.h"

namespace huevista::win32 {
namespace {

// Registers a window class, creates one window of it and passes that window's messages to a
// replaceable handler. The window keeps a raw pointer to its MessageWindow, so the object must
// stay at one address while the window lives.
constexpr wchar_t kClassName[] = L"HuevistaMessages";

}  // namespace

bool MessageWindow::create(std::string& error) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &MessageWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    class_ = RegisterClassExW(&windowClass);
    // Failure here or below leaves any registered class in class_ for the destructor to
    // unregister.
    if (!class_) {
        error = "cannot register the message window class (error " +
                std::to_string(GetLastError()) + ")";
        return false;
    }
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Huevista", WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance, this);
    if (!hwnd_) {
        error = "cannot create the message window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

MessageWindow::~MessageWindow() {
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    if (hwnd_) DestroyWindow(hwnd_);
    if (class_) UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
}

LRESULT CALLBACK MessageWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO; those get default
    // handling.
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A used message answers 0; with no handler set, as during create() in start(), Windows'
    // default applies.
    if (self && self->handler_ && self->handler_(message, wParam, lParam)) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace huevista::win32
