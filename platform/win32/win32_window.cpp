// Top-level windows and their messages. Follows MSDN:
// - "Window Styles" and "Extended Window Styles": WS_POPUP, no border, so the window
//   rectangle is the client area; WS_EX_TOPMOST for the always-on-top window,
//   WS_EX_TOOLWINDOW for windows kept out of the taskbar, WS_EX_APPWINDOW for the others;
//   a tool tip is a topmost tool window with WS_EX_NOACTIVATE, shown with SetWindowPos
//   (HWND_TOPMOST, SWP_NOACTIVATE | SWP_SHOWWINDOW) so that it never takes the focus;
// - WM_NCHITTEST answers HTCLIENT everywhere: the toolkit decides what drags the window
//   and starts the drag itself (WM_NCLBUTTONDOWN with HTCAPTION, "Moving a window");
//   a tool tip answers HTTRANSPARENT, so the pointer reaches the window below it;
// - mouse input: GET_X_LPARAM / GET_Y_LPARAM (signed, for multiple monitors), SetCapture
//   while a button is down, TrackMouseEvent for WM_MOUSELEAVE;
// - keyboard input: WM_KEYDOWN and WM_SYSKEYDOWN (Alt+letter); Alt+F4 is left to
//   DefWindowProc, which closes the window through WM_CLOSE;
// - WM_ACTIVATE, WM_PAINT (validated at once, the program presents again), WM_CLOSE (the
//   window is not destroyed), WM_SIZE with SIZE_MINIMIZED, WM_MOVE, WM_SETCURSOR, WM_HOTKEY;
// - presenting with SetDIBitsToDevice from top-down 32-bit BI_RGB rows;
// - SetWindowPos for placement and stacking, SetForegroundWindow for activation;
// - WM_DPICHANGED: the window takes the suggested rectangle at once, as MSDN asks, and
//   the program hears of the new dpi to lay itself out again; the overlay, one pixel to
//   a screen pixel on every monitor, keeps its rectangle;
// - the program's icon loaded with LoadImageW at each window's dpi's SM_CXICON and
//   SM_CXSMICON, given to the window with WM_SETICON.
#include "platform/win32/win32_window.h"

#include <cstring>

#include "platform/win32/win32_dib.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_screen.h"
#include "resources/windows/huevista_resources.h"

namespace huevista::win32 {
namespace {

constexpr wchar_t kClassName[] = L"HuevistaForm";

DWORD StyleOf(const WindowOptions& options) {
    // The system menu and minimise box let the taskbar minimise and close the window.
    return options.inTaskbar ? WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX : WS_POPUP;
}

DWORD ExtendedStyleOf(const WindowOptions& options) {
    if (options.kind == WindowKind::ToolTip)
        return WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    DWORD style = options.inTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (options.kind == WindowKind::AlwaysOnTop) style |= WS_EX_TOPMOST;
    return style;
}

Point ClientPoint(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

HCURSOR CursorOf(PointerShape shape) {
    return LoadCursorW(nullptr, shape == PointerShape::Hand ? IDC_HAND : IDC_ARROW);
}

}  // namespace

Windows::Windows(EventQueue& queue) : queue_(&queue), instance_(GetModuleHandleW(nullptr)) {}

Windows::~Windows() {
    for (auto& [handle, window] : windows_)
        if (window->hwnd) DestroyWindow(window->hwnd);
    windows_.clear();
    if (class_) UnregisterClassW(kClassName, instance_);
    for (auto& [dpi, icons] : icons_)
        for (HICON icon : {icons.big, icons.little})
            if (icon) DestroyIcon(icon);
}

bool Windows::registerClass(std::string& error) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Windows::Procedure;
    windowClass.hInstance = instance_;
    // The program's icon for the taskbar and Alt+Tab; test programs have none.
    const Icons& icons = iconsAt(SystemDpi());
    windowClass.hIcon = icons.big;
    windowClass.hIconSm = icons.little;
    windowClass.hCursor = nullptr;        // WM_SETCURSOR sets the window's own shape
    windowClass.hbrBackground = nullptr;  // the program paints every pixel
    windowClass.lpszClassName = kClassName;
    class_ = RegisterClassExW(&windowClass);
    if (!class_) {
        error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

WindowHandle Windows::create(const WindowOptions& options) {
    const WindowHandle handle = nextHandle_++;
    windows_[handle] = std::make_unique<Window>(Window{this, handle, options});
    return handle;
}

Windows::Window* Windows::made(WindowHandle handle) {
    Window* window = find(handle);
    if (!window || window->hwnd) return window;
    const WindowOptions& options = window->options;
    const Rect& b = options.bounds;
    const std::wstring title = Widen(options.title);
    // WM_NCCREATE sets window->hwnd.
    if (!CreateWindowExW(ExtendedStyleOf(options), kClassName, title.c_str(), StyleOf(options),
                         b.left, b.top, b.width(), b.height(), nullptr, nullptr, instance_,
                         window)) {
        window->hwnd = nullptr;
        return nullptr;
    }
    // The class has the icon at the system dpi; a window on another monitor wants its own.
    if (const int dpi = WindowDpi(window->hwnd); dpi != SystemDpi()) setIcons(*window, dpi);
    return window;
}

void Windows::destroy(WindowHandle handle) {
    const auto it = windows_.find(handle);
    if (it == windows_.end()) return;
    if (it->second->hwnd) DestroyWindow(it->second->hwnd);
    windows_.erase(it);
}

void Windows::show(WindowHandle handle) {
    Window* window = made(handle);
    if (!window) return;
    if (window->options.kind == WindowKind::ToolTip) {
        SetWindowPos(window->hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return;
    }
    ShowWindow(window->hwnd, IsIconic(window->hwnd) ? SW_RESTORE : SW_SHOW);
}

void Windows::hide(WindowHandle handle) {
    Window* window = find(handle);
    if (window && window->hwnd) ShowWindow(window->hwnd, SW_HIDE);
}

void Windows::move(WindowHandle handle, Point topLeft) {
    Window* window = find(handle);
    if (!window) return;
    if (!window->hwnd) {
        Rect& bounds = window->options.bounds;
        bounds = Rect::FromSize(topLeft, bounds.size());
        return;
    }
    SetWindowPos(window->hwnd, nullptr, topLeft.x, topLeft.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Windows::resize(WindowHandle handle, Size size) {
    Window* window = find(handle);
    if (!window) return;
    if (!window->hwnd) {
        Rect& bounds = window->options.bounds;
        bounds = Rect::FromSize(bounds.topLeft(), size);
        return;
    }
    // A window that took the size WM_DPICHANGED suggested is asked for it again.
    RECT client{};
    if (GetClientRect(window->hwnd, &client) && client.right == size.width &&
        client.bottom == size.height)
        return;
    SetWindowPos(window->hwnd, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Point Windows::position(WindowHandle handle) {
    Window* window = find(handle);
    if (!window) return {};
    if (!window->hwnd) return window->options.bounds.topLeft();
    POINT origin{0, 0};
    ClientToScreen(window->hwnd, &origin);
    return {static_cast<int>(origin.x), static_cast<int>(origin.y)};
}

void Windows::activate(WindowHandle handle) {
    Window* window = made(handle);
    if (!window || window->options.kind == WindowKind::ToolTip ||
        GetForegroundWindow() == window->hwnd)
        return;
    if (SetForegroundWindow(window->hwnd)) return;
    // Windows gives the foreground only to the thread that has the input: share it with
    // the foreground window's thread for the moment of the switch.
    const DWORD self = GetCurrentThreadId();
    const DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    if (foreground == 0 || foreground == self) return;
    if (!AttachThreadInput(self, foreground, TRUE)) return;
    BringWindowToTop(window->hwnd);
    SetForegroundWindow(window->hwnd);
    AttachThreadInput(self, foreground, FALSE);
}

// The overlay goes to the top of the ordinary windows and the always-on-top window to the
// top of the topmost ones. Inserting the overlay right after the always-on-top window
// would make it topmost too whenever another topmost window (the taskbar) follows, and a
// click on it would then raise it over the panel.
void Windows::placeBelow(WindowHandle overlay, WindowHandle above) {
    Window* lower = made(overlay);
    Window* upper = made(above);
    if (!lower || !upper) return;
    constexpr UINT kKeepPlaceAndFocus = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(lower->hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlaceAndFocus);
    SetWindowPos(upper->hwnd, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlaceAndFocus);
}

// A window painted before it is shown is made for it: its picture is there when it shows.
void Windows::present(WindowHandle handle, const Bitmap& content, const Rect& dirty) {
    Window* window = made(handle);
    const Rect area = dirty.intersected(content.bounds());
    if (!window || area.empty()) return;
    // The rows from the area's top describe a DIB of the area's height, so the source
    // offsets need none of SetDIBitsToDevice's bottom-up arithmetic.
    const BITMAPINFO info = TopDownInfo(content.stride(), area.height());
    HDC dc = GetDC(window->hwnd);
    if (!dc) return;
    SetDIBitsToDevice(dc, area.left, area.top, static_cast<DWORD>(area.width()),
                      static_cast<DWORD>(area.height()), area.left, 0, 0,
                      static_cast<UINT>(area.height()), content.row(area.top), &info,
                      DIB_RGB_COLORS);
    ReleaseDC(window->hwnd, dc);
    GdiFlush();  // out of the thread's batch now: a mouse move's answer shows at once
}

void Windows::setCursor(WindowHandle handle, PointerShape shape) {
    Window* window = find(handle);
    if (!window) return;
    window->cursor = shape;
    // The new shape shows at once when the pointer is over the window already.
    POINT pointer{};
    if (window->hwnd && GetCursorPos(&pointer) && WindowFromPoint(pointer) == window->hwnd)
        SetCursor(CursorOf(shape));
}

// The button is down, and this window holds the capture: hand the press to the system's
// move loop as if it had landed on a title bar. It returns when the button is released.
void Windows::beginCaptionDrag(WindowHandle handle, Point screenPoint) {
    Window* window = made(handle);
    if (!window) return;
    ReleaseCapture();
    const POINTS at{static_cast<SHORT>(screenPoint.x), static_cast<SHORT>(screenPoint.y)};
    LPARAM lParam = 0;
    static_assert(sizeof(at) <= sizeof(lParam));
    std::memcpy(&lParam, &at, sizeof(at));
    SendMessageW(window->hwnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
}

int Windows::dpi(WindowHandle handle) const {
    const Window* window = find(handle);
    if (!window) return SystemDpi();
    return window->hwnd ? WindowDpi(window->hwnd) : RectDpi(window->options.bounds);
}

HWND Windows::hwnd(WindowHandle handle) {
    Window* window = made(handle);
    return window ? window->hwnd : nullptr;
}

Windows::Window* Windows::find(WindowHandle handle) const {
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

LRESULT CALLBACK Windows::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* window = static_cast<Window*>(create->lpCreateParams);
        window->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->owner->handle(*window, message, wParam, lParam);
}

LRESULT Windows::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window.hwnd;
    switch (message) {
        case WM_NCHITTEST:
            return window.options.kind == WindowKind::ToolTip ? HTTRANSPARENT : HTCLIENT;
        case WM_MOUSEACTIVATE:
            if (window.options.kind == WindowKind::ToolTip) return MA_NOACTIVATE;
            break;
        case WM_MOUSEMOVE:
            if (!window.trackingLeave) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
                window.trackingLeave = TrackMouseEvent(&track) != FALSE;
            }
            pointerEvent(window, EventType::MouseMove, MouseButton::NoButton, wParam, lParam);
            return 0;
        case WM_MOUSELEAVE:
            window.trackingLeave = false;
            push(window, EventType::MouseLeave);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const MouseButton button = message == WM_LBUTTONDOWN   ? MouseButton::Left
                                       : message == WM_RBUTTONDOWN ? MouseButton::Right
                                                                   : MouseButton::Middle;
            SetCapture(hwnd);
            pointerEvent(window, EventType::MouseDown, button, wParam, lParam);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const MouseButton button = message == WM_LBUTTONUP   ? MouseButton::Left
                                       : message == WM_RBUTTONUP ? MouseButton::Right
                                                                 : MouseButton::Middle;
            if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == hwnd)
                ReleaseCapture();
            pointerEvent(window, EventType::MouseUp, button, wParam, lParam);
            return 0;
        }
        case WM_KEYDOWN:
            keyEvent(window, wParam);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) break;  // Alt+F4 closes, through DefWindowProc
            keyEvent(window, wParam);
            return 0;
        case WM_SYSKEYUP:
            // Alt released alone would enter the (invisible) system menu and eat a key.
            if (wParam == VK_MENU || wParam == VK_F10) return 0;
            break;
        case WM_ACTIVATE:
            push(window,
                 LOWORD(wParam) == WA_INACTIVE ? EventType::Deactivated : EventType::Activated);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the next present covers every pixel
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            push(window, EventType::Exposed);
            return 0;
        }
        case WM_CLOSE:
            push(window, EventType::CloseRequested);
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) push(window, EventType::Minimized);
            return 0;
        case WM_MOVE:
            if (!IsIconic(hwnd)) {
                Event moved{.type = EventType::Moved, .window = window.handle};
                moved.position = ClientPoint(lParam);
                queue_->push(moved);
            }
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(CursorOf(window.cursor));
                return TRUE;
            }
            break;
        case WM_HOTKEY:
            push(window, EventType::HotKey);
            return 0;
        case WM_DPICHANGED:
            // x and y dpi are always equal on Windows.
            dpiChanged(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Windows::pointerEvent(Window& window, EventType type, MouseButton button, WPARAM wParam,
                           LPARAM lParam) {
    Event event{.type = type, .window = window.handle, .button = button};
    event.position = ClientPoint(lParam);
    POINT screen{event.position.x, event.position.y};
    ClientToScreen(window.hwnd, &screen);
    event.screenPosition = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
    event.modifiers = MouseModifiers(wParam);
    queue_->push(event);
}

bool Windows::keyEvent(Window& window, WPARAM virtualKey) {
    Event event{.type = EventType::KeyDown, .window = window.handle};
    if (!TranslateKey(virtualKey, event)) return false;
    event.modifiers = KeyboardModifiers();
    queue_->push(event);
    return true;
}

void Windows::push(Window& window, EventType type) {
    queue_->push(Event{.type = type, .window = window.handle});
}

// The suggested rectangle keeps the window on the monitor that gave it the new dpi (and,
// during a drag, under the pointer): it is taken now, even inside the system's move loop.
// The program then asks for its own size at the new dpi, equal to the suggestion or a
// pixel off by rounding, and for the suggested top-left, where the window already is.
// Should the SetWindowPos below bring another WM_DPICHANGED, that one is reported after
// this one, so the program ends at the latest dpi, and is not applied inside this one.
// The overlay is the exception: it spans monitors of several dpis, its own dpi changes as
// it is laid over the virtual screen, and the suggestion would scale it off the screen's
// pixels, so it stays where the program put it. So does a tool tip, which the program
// draws at its tool's dpi and places by the pointer.
void Windows::dpiChanged(Window& window, int dpi, const RECT& suggested) {
    Event changed{.type = EventType::DpiChanged, .window = window.handle, .dpi = dpi};
    const bool keepsRectangle =
        window.options.kind == WindowKind::Overlay || window.options.kind == WindowKind::ToolTip;
    changed.position =
        keepsRectangle ? position(window.handle)
                       : Point{static_cast<int>(suggested.left), static_cast<int>(suggested.top)};
    queue_->push(changed);
    if (keepsRectangle) return;
    setIcons(window, dpi);
    if (!window.applyingDpi) {
        window.applyingDpi = true;
        SetWindowPos(window.hwnd, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        window.applyingDpi = false;
    }
}

const Windows::Icons& Windows::iconsAt(int dpi) {
    const auto found = icons_.find(dpi);
    if (found != icons_.end()) return found->second;
    // LoadImageW picks the .ico's image nearest the size asked for and scales it to fit.
    const auto load = [&](int widthIndex, int heightIndex) {
        return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(HUEVISTA_ICON), IMAGE_ICON,
                                             SystemMetricForDpi(widthIndex, dpi),
                                             SystemMetricForDpi(heightIndex, dpi), 0));
    };
    return icons_[dpi] = Icons{load(SM_CXICON, SM_CYICON), load(SM_CXSMICON, SM_CYSMICON)};
}

void Windows::setIcons(Window& window, int dpi) {
    const Icons& icons = iconsAt(dpi);
    if (icons.big)
        SendMessageW(window.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big));
    if (icons.little)
        SendMessageW(window.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.little));
}

}  // namespace huevista::win32
