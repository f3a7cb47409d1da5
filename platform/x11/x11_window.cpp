// Top-level windows.
// - borderless through _MOTIF_WM_HINTS (decorations off), always on top through EWMH
//   _NET_WM_STATE_ABOVE (the property before mapping; when shown again, a client message
//   to the root after),
//   taskbar and pager hiding through _NET_WM_STATE_SKIP_TASKBAR/_SKIP_PAGER;
// - the requested position honoured through WM_NORMAL_HINTS (USPosition, PPosition)
//   with static gravity: a position is the client area's, as the program means it,
//   whatever frame a window manager puts around it (ICCCM 4.1.2.3);
// - titles as _NET_WM_NAME (UTF8_STRING) and WM_NAME; WM_DELETE_WINDOW (ICCCM);
// - withdrawing with the synthetic UnmapNotify of ICCCM 4.1.4 (XWithdrawWindow);
// - the overlay: override-redirect, composited whatever its size
//   (_NET_WM_BYPASS_COMPOSITOR), restacked below the always-on-top window's frame and the
//   docks and tray host directly under it (x11_stacking.cpp) whenever the stacking order
//   of the root's children changes; reported as asked to close when destroyed or
//   unmapped from outside, and made anew for its next showing;
// - without an EWMH window manager, always-on-top windows raised when another frame
//   comes above theirs, a bounded number of times a second;
// - the first frame: a window is mapped before anything is put into it, and nothing is
//   put into a managed window until its first Expose, which presents the whole content
//   once (the window manager maps it later than we ask); until that frame is put, the
//   state and place the window manager gives it are not read back, and its activation
//   and our restacking wait, as its framing of the window would hold every round trip
//   up; the arrow is the cursor a window inherits (no cursor of our own, so no cursor
//   theme is read for it);
// - tool tips: override-redirect (x11_tool_tip.cpp), never activated, and counted with
//   the always-on-top windows when we keep those on top ourselves;
// - activation through _NET_ACTIVE_WINDOW (source: pager), XSetInputFocus without a WM;
// - caption drags through _NET_WM_MOVERESIZE, or by following the pointer without a WM;
// - presenting through MIT-SHM (XShmPutImage) for bitmaps in shared memory (large ones),
//   through XPutImage for the others;
// - events: expose, buttons, motion, leave, keys, focus, close, iconify, moves, and a
//   new dpi for every window when the desktop's changes.

#include "platform/x11/x11_window.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/x11/x11_input.h"
#include "platform/x11/x11_tool_tip.h"

namespace huevista::x11 {
namespace {

constexpr long kWindowEvents = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                               PointerMotionMask | LeaveWindowMask | FocusChangeMask |
                               StructureNotifyMask | PropertyChangeMask;

// _NET_WM_STATE client message actions and _NET_WM_MOVERESIZE's direction for a move.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
constexpr long kMoveResizeMove = 8;
// EWMH source indication: 1 is an application, 2 a pager (whose requests WMs obey).
constexpr long kSourceApplication = 1;
constexpr long kSourcePager = 2;

// How long showing a window again waits for the window manager to release it.
constexpr int kWithdrawWaitMs = 250;

// Restacks in answer to changes of the stacking order: a few are all any change needs;
// a window manager or program restacking in answer every time would otherwise loop.
constexpr std::size_t kRestacksPerSecond = 10;

// _NET_WM_BYPASS_COMPOSITOR: 2 asks the compositor never to unredirect the window.
constexpr long kKeepComposited = 2;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifHintsDecorations = 1L << 1;

void SendToRoot(const Connection& connection, Window window, Atom type,
                const std::vector<long>& data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(connection.display(), connection.root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// True when the last `frames.size()` children of the root are those frames.
bool FramesOnTop(const std::vector<Window>& order, const std::vector<Window>& frames) {
    if (order.size() < frames.size()) return false;
    return std::all_of(order.end() - static_cast<std::ptrdiff_t>(frames.size()), order.end(),
                       [&](Window window) {
                           return std::find(frames.begin(), frames.end(), window) != frames.end();
                       });
}

// Whether an event of that type for that window has come in, read without a round trip
// and left in the queue to be handled in its turn.
bool Queued(Display* display, Window window, int type) {
    XEventsQueued(display, QueuedAfterReading);
    struct Wanted {
        Window window;
        int type;
        bool found = false;
    } wanted{window, type};
    auto look = [](Display*, XEvent* event, XPointer data) -> Bool {
        auto* sought = reinterpret_cast<Wanted*>(data);
        if (event->type == sought->type && event->xany.window == sought->window)
            sought->found = true;
        return False;
    };
    XEvent unused;
    XCheckIfEvent(display, &unused, look, reinterpret_cast<XPointer>(&wanted));
    return wanted.found;
}

}  // namespace

Windows::Windows(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      format_(PixelFormat::Of(display_, connection_->visual(), connection_->depth())),
      onTopRestacks_(kRestacksPerSecond, std::chrono::seconds(1)),
      overlayRestacks_(kRestacksPerSecond, std::chrono::seconds(1)) {
    gc_ = XCreateGC(display_, connection_->root(), 0, nullptr);
    XSetGraphicsExposures(display_, gc_, False);
}

Windows::~Windows() {
    for (const auto& [handle, record] : windows_)
        if (record.id) XDestroyWindow(display_, record.id);
    for (const auto& [shape, cursor] : cursors_)
        XFreeCursor(display_, cursor);
    XFreeGC(display_, gc_);
    XFlush(display_);
}

// A window a window manager maps shows nothing put into it before then: its first
// Expose, queued or still on its way, presents the whole content. Without a window
// manager the map takes effect at once and that Expose follows it, so a managed window
// waits for it all the same, and no round trip asks whether one runs. The windows no
// window manager handles show a put that follows their map in the request stream.
bool Windows::waitingForFirstExpose(Record& record) {
    if (record.exposed || !record.shown || !managed(record)) return false;
    record.exposed = Queued(display_, record.id, Expose);
    return !record.exposed;
}

Windows::Record* Windows::find(WindowHandle handle) {
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

const Windows::Record* Windows::find(WindowHandle handle) const {
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

Windows::Record* Windows::findByWindow(Window window) {
    return const_cast<Record*>(std::as_const(*this).findByWindow(window));
}

const Windows::Record* Windows::findByWindow(Window window) const {
    if (window == 0) return nullptr;
    const Record* record = find(static_cast<WindowHandle>(window));
    if (record && record->id == window) return record;
    for (const auto& [handle, candidate] : windows_)
        if (candidate.id == window) return &candidate;
    return nullptr;
}

WindowHandle Windows::create(const WindowOptions& options) {
    Record record;
    record.kind = options.kind;
    record.position = options.bounds.topLeft();
    record.reportedPosition = record.position;
    record.size = {std::max(options.bounds.width(), 1), std::max(options.bounds.height(), 1)};
    record.title = options.title;
    record.inTaskbar = options.inTaskbar;
    if (!createWindow(record)) return 0;
    record.handle = static_cast<WindowHandle>(record.id);
    windows_[record.handle] = record;
    return record.handle;
}

bool Windows::createWindow(Record& record) {
    XSetWindowAttributes attributes{};
    // No background: the server leaves the old pixels until we present, so nothing
    // flashes (the overlay shows a snapshot of exactly those pixels).
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = connection_->colormap();
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kWindowEvents;
    attributes.override_redirect = managed(record) ? False : True;
    record.id = XCreateWindow(
        display_, connection_->root(), record.position.x, record.position.y,
        static_cast<unsigned>(record.size.width), static_cast<unsigned>(record.size.height), 0,
        connection_->depth(), InputOutput, connection_->visual(),
        CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask | CWOverrideRedirect,
        &attributes);
    if (!record.id) return false;
    if (managed(record)) setWindowManagerProperties(record);
    // Unredirected, a full-screen window goes straight to the screen, and xfwm4 no longer
    // draws the composited panel above it.
    if (record.kind == WindowKind::Overlay)
        SetCardinals(display_, record.id, connection_->atoms().netWmBypassCompositor, XA_CARDINAL,
                     {kKeepComposited});
    if (record.kind == WindowKind::ToolTip) MakeToolTipWindow(*connection_, record.id);
    if (record.cursor != PointerShape::Arrow)
        XDefineCursor(display_, record.id, cursorFor(record.cursor));
    return true;
}

void Windows::setWindowManagerProperties(const Record& record) {
    const Atoms& atoms = connection_->atoms();
    Atom protocols[] = {atoms.wmDeleteWindow};
    XSetWMProtocols(display_, record.id, protocols, 1);
    SetUtf8Title(*connection_, record.id, record.title);

    SetProgramClass(display_, record.id);

    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display_, record.id, &hints);

    SetCardinals(display_, record.id, atoms.motifWmHints, atoms.motifWmHints,
                 {kMotifHintsDecorations, 0, 0, 0, 0});
    std::vector<Atom> state;
    if (record.kind == WindowKind::AlwaysOnTop) state.push_back(atoms.netWmStateAbove);
    if (!record.inTaskbar) {
        state.push_back(atoms.netWmStateSkipTaskbar);
        state.push_back(atoms.netWmStateSkipPager);
    }
    SetAtomList(display_, record.id, atoms.netWmState, state);
    SetCardinals(display_, record.id, atoms.netWmPid, XA_CARDINAL, {static_cast<long>(getpid())});
    setSizeHints(record);
}

void Windows::setSizeHints(const Record& record) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    // Without USPosition/PPosition openbox places (centres) the window itself.
    hints->flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
    hints->x = record.position.x;
    hints->y = record.position.y;
    hints->width = hints->min_width = hints->max_width = record.size.width;
    hints->height = hints->min_height = hints->max_height = record.size.height;
    // The position is the client area's: a window manager that adds a title bar puts it
    // above, rather than moving the window down, so a position set is the position kept.
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(display_, record.id, hints);
    XFree(hints);
}

void Windows::sendStateMessage(Window window, Atom state, bool add) {
    SendToRoot(*connection_, window, connection_->atoms().netWmState,
               {add ? kStateAdd : kStateRemove, static_cast<long>(state), 0, kSourceApplication});
}

void Windows::destroy(WindowHandle handle) {
    Record* record = find(handle);
    if (!record) return;
    if (drag_ && drag_->window == record->id) drag_.reset();
    if (overlay_ == handle || overlayAbove_ == handle) overlay_ = overlayAbove_ = 0;
    if (record->id) {
        XDestroyWindow(display_, record->id);
        XFlush(display_);
    }
    windows_.erase(handle);
}

void Windows::show(WindowHandle handle) {
    Record* record = find(handle);
    if (!record) return;
    if (!record->id) {
        // Destroyed from outside: a new window, never mapped, takes its place.
        if (!createWindow(*record)) return;
        record->hiddenOnce = false;
        record->exposed = record->framePut = false;
    }
    if (managed(*record) && record->hiddenOnce && !record->shown) {
        waitUntilWithdrawn(*record);
        // Some window managers forget the state and position of a withdrawn window;
        // while withdrawn, both properties are ours to set again.
        setWindowManagerProperties(*record);
        XMoveWindow(display_, record->id, record->position.x, record->position.y);
    }
    if (!record->shown) record->exposed = record->framePut = false;
    record->shown = true;
    record->iconic = record->hidden = record->minimized = false;
    if (managed(*record)) record->placing = record->position;
    if (!managed(*record)) keepOverlayBelow();
    record->mapSerial = NextRequest(display_);
    XMapWindow(display_, record->id);
    // A window's first mapping takes its initial state from the property (EWMH); one the
    // window manager has had before is asked again, in case it kept the state it had.
    if (record->kind == WindowKind::AlwaysOnTop && record->hiddenOnce &&
        connection_->windowManagerRunning())
        sendStateMessage(record->id, connection_->atoms().netWmStateAbove, true);
    if (!managed(*record)) keepOverlayBelow();
    XFlush(display_);
}

void Windows::waitUntilWithdrawn(const Record& record) {
    // ICCCM 4.1.4: a withdrawn window may be mapped again once the window manager has
    // let go of it (WM_STATE Withdrawn or gone); before that, it would still erase the
    // properties we set for the new mapping.
    const Atom wmState = connection_->atoms().wmState;
    if (!connection_->windowManagerRunning()) return;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWithdrawWaitMs);
    for (;;) {
        const auto state = ReadLongs(display_, record.id, wmState, wmState);
        if (state.empty() || state[0] == WithdrawnState) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        XEvent event;
        if (left.count() <= 0 || !connection_->waitForEvent(
                                     [&](const XEvent& candidate) {
                                         return candidate.type == PropertyNotify &&
                                                candidate.xproperty.window == record.id &&
                                                candidate.xproperty.atom == wmState;
                                     },
                                     static_cast<int>(left.count()), event))
            return;
    }
}

void Windows::hide(WindowHandle handle) {
    Record* record = find(handle);
    if (!record) return;
    if (drag_ && drag_->window == record->id) drag_.reset();
    record->shown = false;
    record->exposed = record->framePut = false;
    record->activationLeft = record->placementLeft = record->stateLeft = false;
    record->hiddenOnce = true;
    if (!record->id) return;
    if (managed(*record)) {
        XWithdrawWindow(display_, record->id, connection_->screen());
    } else {
        // Its UnmapNotify carries this request's number: no unmapping from outside.
        record->unmapSerial = NextRequest(display_);
        XUnmapWindow(display_, record->id);
    }
    XFlush(display_);
}

void Windows::move(WindowHandle handle, Point topLeft) {
    Record* record = find(handle);
    if (!record) return;
    record->position = topLeft;
    if (!record->id) return;
    XMoveWindow(display_, record->id, topLeft.x, topLeft.y);
    XFlush(display_);
}

void Windows::resize(WindowHandle handle, Size size) {
    Record* record = find(handle);
    if (!record || size.width <= 0 || size.height <= 0) return;
    record->size = size;
    if (!record->id) return;
    if (managed(*record)) setSizeHints(*record);
    XResizeWindow(display_, record->id, static_cast<unsigned>(size.width),
                  static_cast<unsigned>(size.height));
    XFlush(display_);
}

Point Windows::position(WindowHandle handle) const {
    const Record* record = find(handle);
    return record ? record->position : Point{};
}

void Windows::activate(WindowHandle handle) {
    Record* record = find(handle);
    if (!record || !record->id || record->kind == WindowKind::ToolTip) return;
    if (managed(*record) && record->shown && !record->framePut) {
        record->activationLeft = firstFrameWorkLeft_ = true;
        return;
    }
    sendActivation(*record);
}

void Windows::sendActivation(Record& record) {
    if (managed(record) &&
        connection_->windowManagerSupports(connection_->atoms().netActiveWindow)) {
        // Openbox ignores activation requests of applications that arrive without a
        // recent user action; a pager's request it obeys.
        SendToRoot(*connection_, record.id, connection_->atoms().netActiveWindow,
                   {kSourcePager, static_cast<long>(connection_->lastTime()), 0});
        XRaiseWindow(display_, record.id);
        XFlush(display_);
        return;
    }
    // No window manager (or the overlay, which none manages): raising the overlay would
    // cover the always-on-top window, so it only takes the focus.
    if (managed(record)) XRaiseWindow(display_, record.id);
    keepOnTopWithoutWindowManager();
    keepOverlayBelow();
    focus(record);
}

void Windows::focus(Record& record) {
    // A window manager that frames windows maps a new one when it gets to it: until then
    // the focus cannot go to it (BadMatch), so it goes there on the first Expose.
    ErrorTrap trap(display_);
    XSetInputFocus(display_, record.id, RevertToParent, CurrentTime);
    record.focusWhenViewable = trap.finish() == BadMatch;
}

void Windows::placeOverlayBelow(WindowHandle overlay, WindowHandle above) {
    if (!find(overlay) || !find(above)) return;
    overlay_ = overlay;
    overlayAbove_ = above;
    keepOverlayBelow();
}

void Windows::keepOnTopWithoutWindowManager() {
    // Stacking layers are a window manager's work; without one, we raise them ourselves.
    if (connection_->windowManagerRunning()) return;
    std::vector<Window> onTop;
    // A tip, made after the panel, has the higher id and is raised last.
    for (const auto& [handle, record] : windows_)
        if (record.shown && record.id &&
            (record.kind == WindowKind::AlwaysOnTop || record.kind == WindowKind::ToolTip))
            onTop.push_back(record.id);
    if (onTop.empty()) return;
    // A window manager without EWMH (twm) frames them: the frames are what sit among the
    // root's children, and what must be on top.
    const Window root = connection_->root();
    std::vector<Window> frames;
    for (Window window : onTop)
        frames.push_back(TopLevelOf(display_, root, window));
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    if (FramesOnTop(RootChildren(display_, root), frames)) return;
    if (!onTopRestacks_.take(RestackBudget::Clock::now())) return;
    for (Window window : onTop)
        XRaiseWindow(display_, window);
    XFlush(display_);
}

void Windows::keepOverlayBelow() {
    const Record* overlay = find(overlay_);
    const Record* above = find(overlayAbove_);
    if (!overlay || !overlay->shown || !overlay->id || !above) return;
    // The window manager's frame is what sits among the root's children; without a
    // window manager it is the window itself. The panel hidden during a pick has no place
    // in the stack to keep the overlay by.
    const bool placed = above->shown && above->id;
    const Window frame = placed ? TopLevelOf(display_, connection_->root(), above->id) : 0;
    const OverlayPlan plan =
        PlanOverlay(*connection_, overlay->id, frame, connection_->windowManagerRunning());
    if (!plan.sibling && plan.above.empty() && plan.raise.empty()) return;
    if (!overlayRestacks_.take(RestackBudget::Clock::now())) return;
    ErrorTrap trap(display_);  // the frame or a dock may be gone already
    XWindowChanges changes{};
    if (plan.sibling) {
        changes.sibling = plan.sibling;
        changes.stack_mode = Below;
        XConfigureWindow(display_, overlay->id, CWSibling | CWStackMode, &changes);
    }
    changes.sibling = overlay->id;
    changes.stack_mode = Above;
    for (Window window : plan.above)
        XConfigureWindow(display_, window, CWSibling | CWStackMode, &changes);
    for (Window window : plan.raise)
        XRaiseWindow(display_, window);
    trap.finish();
    // Docks raised through the window manager came above the panel too.
    if (!plan.raise.empty()) keepOnTopWithoutWindowManager();
}

void Windows::present(WindowHandle handle, const Bitmap& content, const Rect& dirty) {
    Record* record = find(handle);
    if (!record || !record->id || waitingForFirstExpose(*record)) return;
    const Rect area = dirty.intersected(content.bounds());
    if (area.empty()) return;
    if (ShmStorage* shared = SharedImageOf(content, *connection_)) {
        connection_->shm().XShmPutImage(
            display_, record->id, gc_, shared->image(), area.left, area.top, area.left, area.top,
            static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), False);
        // The program draws into the same memory next: the server must be done reading.
        XSync(display_, False);
    } else {
        PutBitmap(display_, record->id, gc_, connection_->visual(), connection_->depth(), format_,
                  content, area);
        XFlush(display_);
    }
    record->framePut = record->shown;
}

void Windows::finishFirstFrames(EventQueue& queue) {
    if (!firstFrameWorkLeft_) return;
    firstFrameWorkLeft_ = false;
    for (auto& [handle, record] : windows_) {
        if (!record.id) {  // destroyed from outside since: its next showing starts over
            record.activationLeft = record.placementLeft = record.stateLeft = false;
            continue;
        }
        if (!record.framePut) {
            firstFrameWorkLeft_ |=
                record.activationLeft || record.placementLeft || record.stateLeft;
            continue;
        }
        if (std::exchange(record.placementLeft, false)) checkPlacement(record);
        if (std::exchange(record.stateLeft, false)) {
            readIconic(record);
            readHidden(record);
            reportMinimized(record, queue);
        }
        if (std::exchange(record.activationLeft, false)) sendActivation(record);
    }
    if (!restackLeft_) return;
    if (firstFrameDue()) {
        firstFrameWorkLeft_ = true;
        return;
    }
    restackLeft_ = false;
    keepOnTopWithoutWindowManager();
}

bool Windows::firstFrameDue() const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const auto& entry) {
        const Record& record = entry.second;
        return managed(record) && record.shown && !record.framePut;
    });
}

// The arrow is None: the window shows its parent's, the root's arrow (or, framed, the
// frame's), and the cursor theme is read only once a hand is wanted.
Cursor Windows::cursorFor(PointerShape shape) {
    if (shape == PointerShape::Arrow) return None;
    const auto it = cursors_.find(shape);
    if (it != cursors_.end()) return it->second;
    const Cursor cursor = XCreateFontCursor(display_, XC_hand2);
    cursors_[shape] = cursor;
    return cursor;
}

void Windows::setCursor(WindowHandle handle, PointerShape shape) {
    Record* record = find(handle);
    if (!record) return;
    record->cursor = shape;
    if (!record->id) return;
    XDefineCursor(display_, record->id, cursorFor(shape));
    XFlush(display_);
}

void Windows::beginCaptionDrag(WindowHandle handle, Point screenPoint) {
    const Record* record = find(handle);
    if (!record || !record->id) return;
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    XQueryPointer(display_, record->id, &rootReturn, &child, &rootX, &rootY, &x, &y, &state);
    int button = 0;
    if (state & Button1Mask)
        button = Button1;
    else if (state & Button2Mask)
        button = Button2;
    else if (state & Button3Mask)
        button = Button3;
    // Released already: a window manager would start a keyboard move instead.
    if (!button) return;
    if (managed(*record) &&
        connection_->windowManagerSupports(connection_->atoms().netWmMoveResize)) {
        // The window manager takes the pointer over; our implicit grab would block it.
        XUngrabPointer(display_, CurrentTime);
        SendToRoot(*connection_, record->id, connection_->atoms().netWmMoveResize,
                   {screenPoint.x, screenPoint.y, kMoveResizeMove, button, kSourceApplication});
        XFlush(display_);
        return;
    }
    drag_ =
        Drag{record->id, {screenPoint.x - record->position.x, screenPoint.y - record->position.y}};
}

bool Windows::handleDrag(const XEvent& event) {
    if (!drag_) return false;
    if (event.type == MotionNotify && event.xmotion.window == drag_->window) {
        Record* record = findByWindow(drag_->window);
        constexpr unsigned int kButtons = Button1Mask | Button2Mask | Button3Mask;
        // The release went elsewhere (a grab of another client): the drag is over.
        if (!record || !(event.xmotion.state & kButtons)) {
            drag_.reset();
            return false;
        }
        record->position = {event.xmotion.x_root - drag_->offset.x,
                            event.xmotion.y_root - drag_->offset.y};
        XMoveWindow(display_, record->id, record->position.x, record->position.y);
        return true;
    }
    if (event.type == ButtonRelease && event.xbutton.window == drag_->window) {
        drag_.reset();
        return true;
    }
    return false;
}

void Windows::handleConfigure(Record& record, const XConfigureEvent& configure, EventQueue& queue) {
    Point position{configure.x, configure.y};
    if (!configure.send_event) {
        // A reparenting window manager's real events are relative to its frame; its
        // synthetic ones (ICCCM 4.1.5) are in root coordinates already.
        Window child = 0;
        XTranslateCoordinates(display_, record.id, connection_->root(), 0, 0, &position.x,
                              &position.y, &child);
    }
    record.position = position;
    if (position == record.reportedPosition) return;
    record.reportedPosition = position;
    Event moved;
    moved.type = EventType::Moved;
    moved.window = record.handle;
    moved.position = position;
    queue.push(moved);
}

// Some window managers place a window they map away from where it asked, even with
// static gravity (i3 by the border and title bar it would have had): once mapped, it is
// asked once more, as a move, which they honour.
void Windows::handleMapped(Record& record) {
    if (!record.placing) return;
    if (!record.framePut) {
        record.placementLeft = firstFrameWorkLeft_ = true;
        return;
    }
    checkPlacement(record);
}

void Windows::checkPlacement(Record& record) {
    if (!record.placing) return;
    const Point wanted = *record.placing;
    record.placing.reset();
    Point at;
    Window child = 0;
    XTranslateCoordinates(display_, record.id, connection_->root(), 0, 0, &at.x, &at.y, &child);
    if (at == wanted) return;
    record.position = wanted;
    XMoveWindow(display_, record.id, wanted.x, wanted.y);
    XFlush(display_);
}

void Windows::handleProperty(Record& record, const XPropertyEvent& property, EventQueue& queue) {
    // Changed before the window was last mapped: by us, setting the window up (a window
    // manager has its say only once a window is mapped), so nothing to read back.
    if (property.serial < record.mapSerial || !record.shown) return;
    const Atoms& atoms = connection_->atoms();
    if (property.atom != atoms.wmState && property.atom != atoms.netWmState) return;
    // The window manager setting a window up that it is mapping: its first frame comes
    // first. (One it maps iconic it leaves unmapped: that state is read at once.)
    if (!record.framePut && Queued(display_, record.id, MapNotify)) {
        record.stateLeft = firstFrameWorkLeft_ = true;
        return;
    }
    if (property.atom == atoms.wmState)
        readIconic(record);
    else
        readHidden(record);
    reportMinimized(record, queue);
}

void Windows::readIconic(Record& record) {
    const Atom wmState = connection_->atoms().wmState;
    const auto state = ReadLongs(display_, record.id, wmState, wmState);
    record.iconic = !state.empty() && state[0] == IconicState;
}

void Windows::readHidden(Record& record) {
    const Atoms& atoms = connection_->atoms();
    const auto states = ReadLongs(display_, record.id, atoms.netWmState, XA_ATOM);
    record.hidden = std::find(states.begin(), states.end(),
                              static_cast<long>(atoms.netWmStateHidden)) != states.end();
}

void Windows::reportMinimized(Record& record, EventQueue& queue) {
    const bool minimized = record.iconic || record.hidden;
    if (minimized && !record.minimized) {
        Event event;
        event.type = EventType::Minimized;
        event.window = record.handle;
        queue.push(event);
    }
    record.minimized = minimized;
}

// A window destroyed, or the overlay unmapped, by another program: it is gone for the
// program, which hears that it was asked to close, and is made anew for its next showing.
bool Windows::handleGone(Record& record, const XEvent& event) {
    if (event.type == DestroyNotify && event.xdestroywindow.window == record.id) {
        if (drag_ && drag_->window == record.id) drag_.reset();
        record.id = 0;
        return true;
    }
    // A window manager unmaps the windows it manages for its own reasons (iconifying);
    // no one else has reason to unmap an override-redirect one.
    return event.type == UnmapNotify && event.xunmap.window == record.id && !managed(record) &&
           !event.xunmap.send_event && event.xunmap.serial != record.unmapSerial;
}

void Windows::reportDpi(int dpi, EventQueue& queue) const {
    for (const auto& [handle, record] : windows_) {
        Event changed;
        changed.type = EventType::DpiChanged;
        changed.window = handle;
        // One dpi for the whole screen: the window stays where it is.
        changed.position = record.position;
        changed.dpi = dpi;
        queue.push(changed);
    }
}

void Windows::handle(XEvent& event, EventQueue& queue) {
    const Window root = connection_->root();
    if ((event.type == ConfigureNotify && event.xconfigure.event == root &&
         event.xconfigure.window != root) ||
        (event.type == MapNotify && event.xmap.event == root)) {
        // Something among the top-level windows moved in the stack: the panel's own frame,
        // say, mapped just before its first Expose. Keeping it on top asks whether a
        // window manager runs, the first time, which can wait for that frame to be put.
        if (firstFrameDue())
            restackLeft_ = firstFrameWorkLeft_ = true;
        else
            keepOnTopWithoutWindowManager();
        keepOverlayBelow();
        return;
    }
    if (handleDrag(event)) return;
    Record* record = findByWindow(event.xany.window);
    if (!record) return;
    if (handleGone(*record, event)) {
        if (!record->shown) return;
        Event closed;
        closed.type = EventType::CloseRequested;
        closed.window = record->handle;
        queue.push(closed);
        return;
    }
    Event out;
    switch (event.type) {
        case Expose:
            if (event.xexpose.count != 0) return;
            record->exposed = record->shown;
            if (record->focusWhenViewable) focus(*record);
            out.type = EventType::Exposed;
            break;
        case ButtonPress:
        case ButtonRelease:
            if (!TranslateButton(event.xbutton, out)) return;
            break;
        case MotionNotify:
            TranslateMotion(event.xmotion, out);
            break;
        case LeaveNotify:
            if (event.xcrossing.detail == NotifyInferior) return;
            out.type = EventType::MouseLeave;
            out.position = {event.xcrossing.x, event.xcrossing.y};
            out.screenPosition = {event.xcrossing.x_root, event.xcrossing.y_root};
            break;
        case KeyPress:
            if (!TranslateKey(event.xkey, out)) return;
            break;
        case FocusIn:
        case FocusOut:
            // Grabs (a window manager's key bindings, its move loop) are no focus change.
            if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) return;
            if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior)
                return;
            out.type = event.type == FocusIn ? EventType::Activated : EventType::Deactivated;
            break;
        case ClientMessage:
            if (event.xclient.message_type != connection_->atoms().wmProtocols ||
                static_cast<Atom>(event.xclient.data.l[0]) != connection_->atoms().wmDeleteWindow)
                return;
            out.type = EventType::CloseRequested;
            break;
        case ConfigureNotify:
            handleConfigure(*record, event.xconfigure, queue);
            return;
        case MapNotify:
            handleMapped(*record);
            return;
        case PropertyNotify:
            handleProperty(*record, event.xproperty, queue);
            return;
        default:
            return;
    }
    out.window = record->handle;
    queue.push(out);
}

}  // namespace huevista::x11
