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
#include "platform/x11/x11_stacking.h"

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

    bool owns(Window window) const { return findByWindow(window) != nullptr; }
    // Events of our windows, and the root's substructure (restacking the overlay).
    void handle(XEvent& event, EventQueue& queue);
    // Tells each of our windows, shown or not, that the display's dpi is now `dpi`.
    void reportDpi(int dpi, EventQueue& queue) const;
    // Does what waited for a window's first frame to be put (see Record::framePut).
    void finishFirstFrames(EventQueue& queue);

  private:
    // Handles are the first X window of each; a window destroyed from outside is made
    // anew under the same handle when it is shown again.
    struct Record {
        WindowHandle handle = 0;
        Window id = 0;  // 0 from its destruction from outside until it is shown again
        WindowKind kind = WindowKind::Normal;
        Point position;          // where the program put it or the server last reported
        Point reportedPosition;  // the last position a Moved event told
        Size size;
        std::string title;
        bool inTaskbar = true;
        bool shown = false;
        // Its first Expose since it was shown has come: until then the server would drop
        // what we put, and that Expose has the whole content presented.
        bool exposed = false;
        bool hiddenOnce = false;
        bool iconic = false;           // WM_STATE says IconicState
        bool hidden = false;           // _NET_WM_STATE has _NET_WM_STATE_HIDDEN
        bool minimized = false;        // either, as last reported
        std::optional<Point> placing;  // where showing put it, until that is checked
        PointerShape cursor = PointerShape::Arrow;
        unsigned long unmapSerial = 0;   // the request that last unmapped it
        unsigned long mapSerial = 0;     // the request that last mapped it
        bool focusWhenViewable = false;  // activated before it could take the focus
        // Its first frame since it was shown has been put. Until then what a managed
        // window's activation, state and place need from the server waits: the window
        // manager is framing and mapping it, and a round trip would wait behind that work
        // and hold the frame back. It is done at the next look at the events after it.
        bool framePut = false;
        bool activationLeft = false;  // asked to activate before that frame
        bool placementLeft = false;   // mapped before it, so where it went is unchecked
        bool stateLeft = false;       // WM_STATE or _NET_WM_STATE set as it was mapped
    };
    struct Drag {
        Window window = 0;
        Point offset;  // pointer minus window position
    };

    Record* find(WindowHandle handle);
    const Record* find(WindowHandle handle) const;
    Record* findByWindow(Window window);
    const Record* findByWindow(Window window) const;
    // The overlay and tool tips are override-redirect: no window manager handles them.
    bool managed(const Record& record) const {
        return record.kind == WindowKind::Normal || record.kind == WindowKind::AlwaysOnTop;
    }
    bool createWindow(Record& record);  // sets record.id
    bool waitingForFirstExpose(Record& record);
    void focus(Record& record);
    void setWindowManagerProperties(const Record& record);
    void setSizeHints(const Record& record);
    void sendStateMessage(Window window, Atom state, bool add);
    void waitUntilWithdrawn(const Record& record);
    void keepOnTopWithoutWindowManager();
    void keepOverlayBelow();
    void handleConfigure(Record& record, const XConfigureEvent& configure, EventQueue& queue);
    void handleProperty(Record& record, const XPropertyEvent& property, EventQueue& queue);
    void handleMapped(Record& record);
    void checkPlacement(Record& record);
    void sendActivation(Record& record);
    void readIconic(Record& record);
    void readHidden(Record& record);
    void reportMinimized(Record& record, EventQueue& queue);
    // Some managed window is shown and its first frame not yet put.
    bool firstFrameDue() const;
    bool handleGone(Record& record, const XEvent& event);
    bool handleDrag(const XEvent& event);
    Cursor cursorFor(PointerShape shape);

    std::shared_ptr<Connection> connection_;
    Display* display_;
    PixelFormat format_;
    GC gc_ = nullptr;
    std::map<WindowHandle, Record> windows_;
    std::map<PointerShape, Cursor> cursors_;
    std::optional<Drag> drag_;
    bool firstFrameWorkLeft_ = false;  // some window has work left for its first frame
    bool restackLeft_ = false;         // the stack changed while a first frame was due
    WindowHandle overlay_ = 0;         // kept directly below `overlayAbove_` while shown
    WindowHandle overlayAbove_ = 0;
    // Restacks in answer to the stacking order's changes, each kind bounded.
    RestackBudget onTopRestacks_;
    RestackBudget overlayRestacks_;
};

}  // namespace huevista::x11
