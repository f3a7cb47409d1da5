// The shared X connection: opening the display, interning atoms, recording X errors
// instead of exiting (Xlib's default handler would end the program when a tray or a
// selection requestor vanishes), EWMH feature checks and bounded event waits.

#include "platform/x11/x11_connection.h"

#include <fcntl.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/x11/x11_encoding.h"
#include "platform/x11/x11_head_libraries.h"

namespace huevista::x11 {
namespace {

// The latest X error only, each one overwriting the last. A code of Success means none has been
// recorded since the last reset; the display tells apart connections whose serials may overlap.
struct RecordedError {
    Display* display = nullptr;
    unsigned long serial = 0;
    int code = Success;
};

// Xlib calls the handler from inside any request, so it can only record.
RecordedError gLastError;

// Returning at all is what keeps the program alive, since Xlib ignores the value. Making a request
// from in here is not allowed, so the error is left in gLastError for ErrorTrap::finish to find.
int RecordError(Display* display, XErrorEvent* error) {
    gLastError.display = display;
    gLastError.serial = error->serial;
    gLastError.code = error->error_code;
    return 0;
}

// False when the library cannot be loaded, the server lacks the extension or the version query
// fails. The version numbers themselves are not looked at.
bool ProbeShm(Display* display) {
    const ShmLibrary* shm = LoadShm();
    if (!shm || !shm->XShmQueryExtension(display)) return false;
    // A remote display reports the extension but cannot attach our segments; the first
    // attach tells (see X11ImageStorage), here we only check the server speaks it.
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    return shm->XShmQueryVersion(display, &major, &minor, &pixmaps) != 0;
}

}  // namespace

// The handler is process-wide, and the static makes later calls do nothing, so opening a second
// connection does not set it again.
void InstallErrorHandler() {
    static const bool installed = [] {
        XSetErrorHandler(RecordError);
        return true;
    }();
    (void)installed;
}

// NextRequest is the serial the next request will carry, which marks where the trap begins. If
// that is 120, a late error from request 119 is recorded but finish ignores it. Traps must not
// overlap: making a second one clears what the first has caught so far.
ErrorTrap::ErrorTrap(Display* display) : display_(display), firstSerial_(NextRequest(display)) {
    // An error left from a closed connection could match this one's serials.
    gLastError = RecordedError{};
}

int ErrorTrap::finish() {
    // Requests are buffered and their errors arrive later. The round trip makes the server work
    // through all of them, so any error has reached RecordError before the test below. Without it
    // a failed write would pass as Success.
    XSync(display_, False);
    if (gLastError.display == display_ && gLastError.code != Success &&
        gLastError.serial >= firstSerial_)
        return gLastError.code;
    return Success;
}

// Returns null with the reason in `error` when the display cannot be opened. The handler goes in
// first so that no request on the new connection runs under Xlib's default one.
std::shared_ptr<Connection> Connection::Open(std::string& error) {
    InstallErrorHandler();
    const char* name = XDisplayName(nullptr);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = std::string("cannot open display \"") + (name ? name : "") +
                "\" (is DISPLAY set and an X server running?)";
        return nullptr;
    }
    // Shared because holders such as Clipboard still make requests in their destructors; the
    // display closes when the last of them lets go.
    return std::shared_ptr<Connection>(new Connection(display));
}

Connection::Connection(Display* display) : display_(display) {
    screen_ = DefaultScreen(display);
    root_ = RootWindow(display, screen_);
    visual_ = DefaultVisual(display, screen_);
    depth_ = DefaultDepth(display, screen_);
    colormap_ = DefaultColormap(display, screen_);
    // Programs we start (xdg-open) must not inherit our connection.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    // These two selections are named per screen: screen 0 gives _NET_SYSTEM_TRAY_S0. Both strings
    // must live until the atoms are interned, as the array below points into them.
    const std::string traySelection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_);
    const std::string settingsSelection = "_XSETTINGS_S" + std::to_string(screen_);
    // The order must be that of the members of Atoms, because the result is copied over the struct
    // as raw memory. The assertion below checks only the count: two swapped names would compile
    // and give each member the other's atom.
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_STATE",
                           "WM_CHANGE_STATE",
                           "UTF8_STRING",
                           "_NET_WM_NAME",
                           "_NET_WM_PID",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER",
                           "_NET_WM_STATE_HIDDEN",
                           "_NET_SUPPORTED",
                           "_NET_SUPPORTING_WM_CHECK",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_WM_MOVERESIZE",
                           "CLIPBOARD",
                           "TARGETS",
                           "MULTIPLE",
                           "TIMESTAMP",
                           "TEXT",
                           "ATOM_PAIR",
                           "INCR",
                           "CLIPBOARD_MANAGER",
                           "SAVE_TARGETS",
                           "_HUEVISTA_TIMESTAMP",
                           "_HUEVISTA_SAVE",
                           "_NET_SYSTEM_TRAY_OPCODE",
                           traySelection.c_str(),
                           "_NET_SYSTEM_TRAY_VISUAL",
                           "MANAGER",
                           "_XEMBED_INFO",
                           settingsSelection.c_str(),
                           "_XSETTINGS_SETTINGS",
                           "_NET_WM_BYPASS_COMPOSITOR",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_DOCK"};
    constexpr int kCount = sizeof(names) / sizeof(names[0]);
    static_assert(sizeof(Atoms) == kCount * sizeof(Atom), "one name per atom");
    Atom interned[kCount];
    // One call for the whole table saves a round trip per name. False asks the server to create
    // atoms that do not exist yet.
    XInternAtoms(display, const_cast<char**>(names), kCount, False, interned);
    std::memcpy(&atoms_, interned, sizeof(atoms_));
}

Connection::~Connection() {
    XCloseDisplay(display_);
}

// Probed on the first call and remembered, a negative answer included.
bool Connection::shmAvailable() const {
    if (!shmAvailable_) shmAvailable_ = ProbeShm(display_);
    return *shmAvailable_;
}

// Call only after shmAvailable() has returned true: LoadShm gives null when the library is absent,
// and that is dereferenced here.
const ShmLibrary& Connection::shm() const {
    return *LoadShm();
}

Atom Connection::intern(const char* name) const {
    return XInternAtom(display_, name, False);
}

// Keeps the server time of the last event passed in that is of a type listed here. Others leave it
// unchanged, even those with a time of their own, such as SelectionRequest.
void Connection::noteTime(const XEvent& event) {
    switch (event.type) {
        case KeyPress:
        case KeyRelease:
            lastTime_ = event.xkey.time;
            break;
        case ButtonPress:
        case ButtonRelease:
            lastTime_ = event.xbutton.time;
            break;
        case MotionNotify:
            lastTime_ = event.xmotion.time;
            break;
        case EnterNotify:
        case LeaveNotify:
            lastTime_ = event.xcrossing.time;
            break;
        case PropertyNotify:
            lastTime_ = event.xproperty.time;
            break;
        default:
            break;
    }
}

bool Connection::windowManagerRunning() {
    return windowManager().running;
}

bool Connection::windowManagerSupports(Atom feature) {
    // Called to refresh windowManager_; the member is then used directly because the feature list
    // is filled in below. A refresh starts a new record without a list, so features of a former
    // window manager are not carried over.
    windowManager();
    WindowManager& manager = *windowManager_;
    if (!manager.running) return false;
    // Read when first asked about: the first window goes up without waiting for it.
    if (!manager.supported)
        manager.supported = ReadLongs(display_, root_, atoms_.netSupported, XA_ATOM);
    for (long atom : *manager.supported)
        if (static_cast<Atom>(atom) == feature) return true;
    return false;
}

// Answers from the cache until a change shows. While the event telling of a change is still
// queued, each call reads the properties again; noteWindowManagerEvent drops the cache once that
// event is handled. The returned reference lasts only until the next refresh.
const Connection::WindowManager& Connection::windowManager() {
    if (windowManager_ && !windowManagerChanged()) return *windowManager_;
    WindowManager manager;
    const auto check = ReadLongs(display_, root_, atoms_.netSupportingWmCheck, XA_WINDOW);
    if (!check.empty() && check[0] != 0) {
        // A window manager that died leaves the property behind; its check window tells.
        // Its end shows as the check window's DestroyNotify, asked for before the read so
        // that none falls between. A window already gone fails both quietly.
        const auto window = static_cast<Window>(check[0]);
        XSelectInput(display_, window, StructureNotifyMask);
        const auto self = ReadLongs(display_, window, atoms_.netSupportingWmCheck, XA_WINDOW);
        // The check window must name itself in the same property. An id that has since been reused
        // by some other client's window fails this test, as does a window that is gone, for which
        // the list is empty.
        manager.running = !self.empty() && static_cast<Window>(self[0]) == window;
        if (manager.running) manager.checkWindow = window;
    }
    windowManager_ = std::move(manager);
    return *windowManager_;
}

namespace {

// XCheckIfEvent takes a plain function pointer, so the lambda cannot capture; what it compares
// with and its result travel through this struct.
struct ChangeScan {
    Window root;
    Window checkWindow;
    Atom check;
    Atom supported;
    bool changed = false;
};

// Used both for queued events and for those handed out, so the two agree on what counts. Other
// root properties, such as _NET_ACTIVE_WINDOW, change often and must not drop the cache.
bool TellsWindowManagerChange(const XEvent& event, Window root, Window checkWindow, Atom check,
                              Atom supported) {
    if (event.type == PropertyNotify && event.xproperty.window == root)
        return event.xproperty.atom == check || event.xproperty.atom == supported;
    return event.type == DestroyNotify && checkWindow != 0 &&
           event.xdestroywindow.window == checkWindow;
}

}  // namespace

// A change may be read from the connection but not handed out yet: the events queued are
// looked through (none taken) without asking the server anything.
bool Connection::windowManagerChanged() {
    // Moves what has already arrived on the socket into Xlib's queue, without waiting, so that the
    // scan sees it.
    XEventsQueued(display_, QueuedAfterReading);
    ChangeScan scan{root_, windowManager_->checkWindow, atoms_.netSupportingWmCheck,
                    atoms_.netSupported};
    auto look = [](Display*, XEvent* event, XPointer data) -> Bool {
        auto* found = reinterpret_cast<ChangeScan*>(data);
        if (TellsWindowManagerChange(*event, found->root, found->checkWindow, found->check,
                                     found->supported))
            found->changed = true;
        // Refusing every event keeps them all queued in order for their real readers, and makes
        // the scan run through the whole queue. `unused` is therefore never filled.
        return False;
    };
    XEvent unused;
    XCheckIfEvent(display_, &unused, look, reinterpret_cast<XPointer>(&scan));
    return scan.changed;
}

// To be given events as they leave the queue: from then on windowManagerChanged can no longer find
// them. The next question reads the properties afresh.
void Connection::noteWindowManagerEvent(const XEvent& event) {
    if (windowManager_ &&
        TellsWindowManagerChange(event, root_, windowManager_->checkWindow,
                                 atoms_.netSupportingWmCheck, atoms_.netSupported))
        windowManager_.reset();
}

// Sleeps until a descriptor has input or the time is up, without telling which. Events already in
// Xlib's queue do not wake it, so look through the queue first. There is room for three
// descriptors besides the display's; further ones are ignored.
void Connection::waitForInput(int timeoutMs, std::initializer_list<int> otherFds) {
    pollfd fds[4] = {{ConnectionNumber(display_), POLLIN, 0}};
    nfds_t count = 1;
    for (int fd : otherFds)  // poll skips negative descriptors
        if (count < std::size(fds)) fds[count++] = {fd, POLLIN, 0};
    poll(fds, count, timeoutMs);
}

// Takes the first event that `accept` approves and leaves the others queued in order. The queue is
// checked at least once, even with a timeout of 0. `accept` runs inside Xlib's queue scan and must
// not call Xlib itself.
bool Connection::waitForEvent(const EventPredicate& accept, int timeoutMs, XEvent& event) {
    using Clock = std::chrono::steady_clock;
    // A fixed deadline keeps unrelated events from stretching the wait: with 1000 ms given and a
    // wake-up after 300, the next sleep is at most 700.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    struct Context {
        const EventPredicate* accept;
    } context{&accept};
    auto matches = [](Display*, XEvent* candidate, XPointer data) -> Bool {
        const auto* ctx = reinterpret_cast<const Context*>(data);
        return (*ctx->accept)(*candidate) ? True : False;
    };
    for (;;) {
        // Finding no match, this also flushes the output buffer, so the request whose answer is
        // awaited has been sent before the sleep below.
        if (XCheckIfEvent(display_, &event, matches, reinterpret_cast<XPointer>(&context))) {
            noteTime(event);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast drops fractions, so less than a millisecond left counts as time up.
        if (left.count() <= 0) return false;
        waitForInput(static_cast<int>(left.count()));
    }
}

void SetAtomList(Display* display, Window window, Atom property, const std::vector<Atom>& atoms) {
    // Xlib expects format 32 data as an array of long, even where long has 64 bits; an array of
    // 32-bit integers would be misread there.
    std::vector<long> values(atoms.begin(), atoms.end());
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

// The write is only buffered, so its failure does not show here. For another client's window, wrap
// the call in an ErrorTrap, as Clipboard::convertMultiple does.
void SetCardinals(Display* display, Window window, Atom property, Atom type,
                  const std::vector<long>& values) {
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void SetUtf8Title(const Connection& connection, Window window, std::string_view utf8) {
    Display* display = connection.display();
    XChangeProperty(display, window, connection.atoms().netWmName, connection.atoms().utf8String, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    // WM_NAME of type STRING is Latin-1 (ICCCM); older tools read only this one.
    const std::string latin1 = Utf8ToLatin1(utf8);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()),
                    static_cast<int>(latin1.size()));
}

void SetProgramClass(Display* display, Window window) {
    // Writable arrays because XClassHint holds non-const pointers. XSetClassHint copies the text
    // into the property, so they may end with this function.
    char name[] = "huevista";
    char className[] = "Huevista";
    XClassHint classHint{};
    classHint.res_name = name;
    classHint.res_class = className;
    XSetClassHint(display, window, &classHint);
}

// Empty for a missing property, another type or format, or a window that is gone, so callers need
// only one check. At most 1024 items are read; any beyond that are dropped.
std::vector<long> ReadLongs(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    const int status = XGetWindowProperty(display, window, property, 0, 1024, False, type,
                                          &actualType, &format, &count, &after, &data);
    if (status == Success && data && format == 32 &&
        (type == AnyPropertyType || actualType == type)) {
        // Xlib hands 32-bit items back as longs.
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    // Xlib may allocate a buffer even for a property rejected above, so it is freed whatever the
    // outcome.
    if (data) XFree(data);
    return values;
}

// Climbs to the ancestor directly below the root, which is the frame when a window manager has
// reparented the window. With root > 20 > 30, asking for 30 first finds parent 20, then finds the
// root above 20 and returns 20. If a query fails on the way, the window passed in is returned.
// Each level costs a round trip.
Window TopLevelOf(Display* display, Window root, Window window) {
    Window current = window;
    for (;;) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return current;
        current = parent;
    }
}

}  // namespace huevista::x11
