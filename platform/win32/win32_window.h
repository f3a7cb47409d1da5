#pragma once

// The program's top-level windows: borderless popups made from WindowOptions, each known
// to the program by a WindowHandle. Their window procedure turns messages into Events.
// A window's HWND is made when the window is first shown, painted or handed to the
// system (a hot key's target): until then a move or a resize only changes the bounds it
// will be made with. Under Wine each HWND made costs milliseconds, and the overlay and
// the About window, made hidden at start, would delay the panel's first frame by them.

#include <map>
#include <memory>
#include <string>

#include "platform/event_queue.h"
#include "platform/platform.h"
#include "platform/win32/win32_api.h"

namespace huevista::win32 {

class Windows {
  public:
    explicit Windows(EventQueue& queue);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // Registers the window class; false, with the reason in `error`, when Windows refuses.
    bool registerClass(std::string& error);

    WindowHandle create(const WindowOptions& options);
    void destroy(WindowHandle window);
    void show(WindowHandle window);
    void hide(WindowHandle window);
    void move(WindowHandle window, Point topLeft);
    void resize(WindowHandle window, Size size);
    Point position(WindowHandle window);
    void activate(WindowHandle window);
    void placeBelow(WindowHandle overlay, WindowHandle above);
    void present(WindowHandle window, const Bitmap& content, const Rect& dirty);
    void setCursor(WindowHandle window, PointerShape shape);
    void beginCaptionDrag(WindowHandle window, Point screenPoint);

    // The dpi the window is laid out at: its monitor's, made or not.
    int dpi(WindowHandle window) const;
    // The window's HWND, made now if it was not yet; null for a handle that names no
    // window, or when Windows refused to make it.
    HWND hwnd(WindowHandle window);

  private:
    struct Window {
        Windows* owner;
        WindowHandle handle;
        WindowOptions options;  // its bounds kept up to date until the HWND is made
        HWND hwnd = nullptr;
        PointerShape cursor = PointerShape::Arrow;
        bool trackingLeave = false;  // a WM_MOUSELEAVE is asked for
        bool applyingDpi = false;    // inside the SetWindowPos a WM_DPICHANGED asks for
    };

    // The program's icon at one dpi, at the sizes the system asks for there; null in a
    // program without the icon resource (the test programs).
    struct Icons {
        HICON big = nullptr;     // SM_CXICON: Alt+Tab
        HICON little = nullptr;  // SM_CXSMICON: the taskbar button
    };

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
    void pointerEvent(Window& window, EventType type, MouseButton button, WPARAM wParam,
                      LPARAM lParam);
    bool keyEvent(Window& window, WPARAM virtualKey);
    void push(Window& window, EventType type);
    void dpiChanged(Window& window, int dpi, const RECT& suggested);
    const Icons& iconsAt(int dpi);
    void setIcons(Window& window, int dpi);
    Window* find(WindowHandle window) const;
    // The window with its HWND made; null when there is none or Windows refused it.
    Window* made(WindowHandle window);

    EventQueue* queue_;
    HINSTANCE instance_;
    ATOM class_ = 0;
    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    std::map<int, Icons> icons_;  // by dpi
    WindowHandle nextHandle_ = 1;
};

}  // namespace huevista::win32
