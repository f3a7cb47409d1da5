// The tray icon, following the freedesktop System Tray Protocol and XEmbed:
// - the host is the owner of _NET_SYSTEM_TRAY_S<screen>; SYSTEM_TRAY_REQUEST_DOCK through
//   _NET_SYSTEM_TRAY_OPCODE asks it to embed our window;
// - _XEMBED_INFO (version 0, XEMBED_MAPPED) lets the host map it; WM_NORMAL_HINTS gives a
//   minimum size; _NET_SYSTEM_TRAY_VISUAL, when the host names one, is the visual to use;
// - a host starting or restarting announces itself with a MANAGER client message on the
//   root: we dock again, unless it is the host we have asked already;
// - a host going away (DestroyNotify, or our window put back on the root) leaves our
//   window as a stray top-level that the server maps: we unmap it;
// - the icon is drawn at the size of the window the host gives it, painted opaque; a left
//   click is reported;
// - trays show no hint of their own (the window's title is all they get): the pointer's
//   entering, moving over and leaving the icon are reported, and the program shows the
//   hint as its own tool tip.

#include "platform/x11/x11_tray.h"

#include <algorithm>

#include "platform/x11/x11_image.h"

namespace huevista::x11 {
namespace {

constexpr long kRequestDock = 0;
constexpr long kXembedMapped = 1;
constexpr int kMinimumIconSize = 16;
constexpr int kRequestedIconSize = 32;  // hosts give their own slot size

// The icon drawn at the window's size, opaque. A slot that is not square gets the icon
// drawn at its shorter side and stretched along the longer.
Bitmap DrawOpaque(const IconPainter& icon, Size size) {
    Bitmap picture(size.width, size.height);
    const int side = std::min(size.width, size.height);
    const Bitmap square = icon ? icon(side) : Bitmap();
    if (square.size() != Size{side, side}) return picture;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            // A tray with an ARGB visual reads the top byte as alpha.
            picture.setPixel(
                x, y, square.pixel(x * side / size.width, y * side / size.height) | 0xFF000000u);
    return picture;
}

}  // namespace

Tray::Tray(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), display_(connection_->display()) {}

Tray::~Tray() {
    destroyWindow();
}

bool Tray::add(const IconPainter& icon, std::string_view hint) {
    icon_ = icon;
    picture_ = {};
    hint_ = hint;
    wanted_ = true;
    if (owner_ && window_) {  // docked, or docking: only the picture and hint change
        SetUtf8Title(*connection_, window_, hint_);
        paint();
        XFlush(display_);
        return true;
    }
    return dock();
}

void Tray::remove() {
    wanted_ = false;
    destroyWindow();
    owner_ = 0;
}

bool Tray::dock() {
    const Atoms& atoms = connection_->atoms();
    const Window owner = XGetSelectionOwner(display_, atoms.traySelection);
    if (!owner) {
        lost();
        return false;
    }
    const auto visual = ReadLongs(display_, owner, atoms.trayVisual, XA_VISUALID);
    const VisualID visualId = visual.empty() ? XVisualIDFromVisual(connection_->visual())
                                             : static_cast<VisualID>(visual[0]);
    if (!ensureWindow(visualId)) return false;

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = owner;
    request.xclient.message_type = atoms.trayOpcode;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(connection_->lastTime());
    request.xclient.data.l[1] = kRequestDock;
    request.xclient.data.l[2] = static_cast<long>(window_);
    ErrorTrap trap(display_);  // the host may be gone already
    // Its DestroyNotify tells us when the host goes away.
    XSelectInput(display_, owner, StructureNotifyMask);
    XSendEvent(display_, owner, False, NoEventMask, &request);
    if (trap.finish() != Success) {
        lost();
        return false;
    }
    owner_ = owner;
    return true;
}

void Tray::lost() {
    owner_ = 0;
    // Unmapped, a window the server handed back to the root stays invisible.
    if (window_) XUnmapWindow(display_, window_);
    XFlush(display_);
}

bool Tray::ensureWindow(VisualID visualId) {
    XVisualInfo wanted{};
    wanted.visualid = visualId;
    wanted.screen = connection_->screen();
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display_, VisualIDMask | VisualScreenMask, &wanted, &count);
    Visual* visual = found && count > 0 ? found->visual : connection_->visual();
    const int depth = found && count > 0 ? found->depth : connection_->depth();
    if (found) XFree(found);
    // A window embedded elsewhere before, or of another visual, starts afresh.
    if (window_ && visual == visual_ && parent_ == connection_->root()) return true;
    destroyWindow();

    visual_ = visual;
    depth_ = depth;
    if (visual != connection_->visual())
        colormap_ = XCreateColormap(display_, connection_->root(), visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap_ ? colormap_ : connection_->colormap();
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask |
                            ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                            PointerMotionMask;
    size_ = {kRequestedIconSize, kRequestedIconSize};
    window_ = XCreateWindow(display_, connection_->root(), 0, 0, static_cast<unsigned>(size_.width),
                            static_cast<unsigned>(size_.height), 0, depth, InputOutput, visual,
                            CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    if (!window_) return false;
    parent_ = connection_->root();
    gc_ = XCreateGC(display_, window_, 0, nullptr);

    const Atoms& atoms = connection_->atoms();
    SetCardinals(display_, window_, atoms.xembedInfo, atoms.xembedInfo, {0, kXembedMapped});
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        hints->flags = PMinSize;
        hints->min_width = std::min(size_.width, kMinimumIconSize);
        hints->min_height = std::min(size_.height, kMinimumIconSize);
        XSetWMNormalHints(display_, window_, hints);
        XFree(hints);
    }
    SetProgramClass(display_, window_);
    SetUtf8Title(*connection_, window_, hint_);
    return true;
}

void Tray::destroyWindow() {
    if (gc_) XFreeGC(display_, gc_);
    if (window_) XDestroyWindow(display_, window_);
    if (colormap_) XFreeColormap(display_, colormap_);
    gc_ = nullptr;
    window_ = 0;
    colormap_ = 0;
    visual_ = nullptr;
    XFlush(display_);
}

void Tray::paint() {
    if (!window_ || size_.width <= 0 || size_.height <= 0) return;
    // Drawn again only when the host gave the window another size.
    if (picture_.size() != size_) picture_ = DrawOpaque(icon_, size_);
    PutBitmap(display_, window_, gc_, visual_, depth_, PixelFormat::Of(display_, visual_, depth_),
              picture_, picture_.bounds());
}

bool Tray::handle(const XEvent& event, EventQueue& queue) {
    const Atoms& atoms = connection_->atoms();
    const Window root = connection_->root();
    if (event.type == ClientMessage && event.xclient.window == root &&
        event.xclient.message_type == atoms.manager &&
        static_cast<Atom>(event.xclient.data.l[1]) == atoms.traySelection) {
        // A host found by its selection before its announcement came has our request
        // already: a second one would have it embed the icon twice and drop it.
        const auto announced = static_cast<Window>(event.xclient.data.l[2]);
        if (wanted_ && announced != owner_) dock();
        return true;
    }
    if (event.type == DestroyNotify && owner_ && event.xdestroywindow.window == owner_) {
        lost();
        return true;
    }
    if (!window_ || event.xany.window != window_) return false;
    switch (event.type) {
        case ReparentNotify:
            parent_ = event.xreparent.parent;
            if (parent_ == root) lost();
            break;
        case MapNotify:
            if (parent_ == root) XUnmapWindow(display_, window_);
            break;
        case ConfigureNotify:
            size_ = {event.xconfigure.width, event.xconfigure.height};
            paint();
            break;
        case Expose:
            if (event.xexpose.count == 0) paint();
            break;
        case ButtonRelease:
            if (event.xbutton.button == Button1) {
                Event click;
                click.type = EventType::TrayClick;
                queue.push(click);
            }
            break;
        case EnterNotify:
        case MotionNotify: {
            Event over;
            over.type = EventType::TrayMouseMove;
            over.screenPosition = event.type == EnterNotify
                                      ? Point{event.xcrossing.x_root, event.xcrossing.y_root}
                                      : Point{event.xmotion.x_root, event.xmotion.y_root};
            queue.push(over);
            break;
        }
        case LeaveNotify:
            if (event.xcrossing.detail != NotifyInferior) {
                Event left;
                left.type = EventType::TrayMouseLeave;
                queue.push(left);
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace huevista::x11
