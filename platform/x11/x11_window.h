#pragma once

// The program's top-level windows: creation with their EWMH/ICCCM/Motif properties,
// showing and hiding, moving, activation, the overlay kept below the always-on-top
// window, presenting Bitmaps, cursors, caption drags and the events of those windows.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/event_queue.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_image.h"

namespace huevista::x11 {

class Windows {
  public:
    explicit Windows(std::shared_ptr<Connection> connection);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    WindowHandle create(const WindowOptions& options);
    void destroy(WindowHandle handle);
    void show(WindowHandle handle);
    void hide(WindowHandle handle);
    void move(WindowHandle handle, Point topLeft);
    void resize(WindowHandle handle, Size size);
    Point position(WindowHandle handle) const;
    void activate(WindowHandle handle);
    void placeOverlayBelow(WindowHandle overlay, WindowHandle above);
    void present(WindowHandle handle, const Bitmap& content, const Rect& dirty);
    void setCursor(WindowHandle handle, PointerShape shape);
    void beginCaptionDrag(WindowHandle handle, Point screenPoint);

    bool owns(Window window) const { return windows_.count(window) != 0; }
    // Events of our windows, and the root's substructure (restacking the overlay).
    void handle(XEvent& event, EventQueue& queue);
    // Tells each of our windows, shown or not, that the display's dpi is now `dpi`.
    void reportDpi(int dpi, EventQueue& queue) const;

  private:
    struct Record {
        Window id = 0;
        WindowKind kind = WindowKind::Normal;
        Point position;          // where the program put it or the server last reported
        Point reportedPosition;  // the last position a Moved event told
        Size size;
        std::string title;
        bool inTaskbar = true;
        bool shown = false;
        bool hiddenOnce = false;
        bool iconic = false;     // WM_STATE says IconicState
        bool hidden = false;     // _NET_WM_STATE has _NET_WM_STATE_HIDDEN
        bool minimized = false;  // either, as last reported
    };
    struct Drag {
        Window window = 0;
        Point offset;  // pointer minus window position
    };

    Record* find(WindowHandle handle);
    const Record* find(WindowHandle handle) const;
    bool managed(const Record& record) const { return record.kind != WindowKind::Overlay; }
    void setWindowManagerProperties(const Record& record);
    void setSizeHints(const Record& record);
    void sendStateMessage(Window window, Atom state, bool add);
    void waitUntilWithdrawn(const Record& record);
    void keepOnTopWithoutWindowManager();
    void keepOverlayBelow();
    void handleConfigure(Record& record, const XConfigureEvent& configure, EventQueue& queue);
    void handleProperty(Record& record, const XPropertyEvent& property, EventQueue& queue);
    bool handleDrag(const XEvent& event);
    Cursor cursorFor(PointerShape shape);

    std::shared_ptr<Connection> connection_;
    Display* display_;
    PixelFormat format_;
    GC gc_ = nullptr;
    std::map<Window, Record> windows_;
    std::map<PointerShape, Cursor> cursors_;
    std::optional<Drag> drag_;
    Window overlay_ = 0;  // kept directly below `overlayAbove_` while shown
    Window overlayAbove_ = 0;
};

}  // namespace huevista::x11
