// The stacking order as our windows see it.
// - a window manager's frame stands for its client; the client is the window with
//   WM_STATE (ICCCM 4.1.3.1) inside it;
// - docks are windows of _NET_WM_WINDOW_TYPE_DOCK (EWMH); the tray's host is every
//   window of the program that owns _NET_SYSTEM_TRAY_Sn (the System Tray Protocol),
//   told by the client part of their ids, as the owner is often a hidden window of its
//   own beside the one that shows the icons; either may sit in a frame (i3 frames docks
//   without WM_STATE), so a top-level's first few levels are looked at;
// - the overlay goes below those of them under the panel, above everything else; those
//   a window manager keeps below ordinary windows, or that none keeps above, are brought
//   above it.

#include "platform/x11/x11_stacking.h"

#include <algorithm>

// Last: for the client part of resource ids (Display::resource_mask), and its macros
// must not meet other headers.
#include <X11/Xlibint.h>

namespace huevista::x11 {
namespace {

// Frames nest their client a few levels deep among a few dozen windows of decoration at
// most; the bounds keep a strange tree from costing many round trips.
constexpr int kFrameDepth = 4;
constexpr std::size_t kWindowsLookedAt = 64;

std::vector<Window> ChildrenOf(Display* display, Window window) {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> order;
    if (XQueryTree(display, window, &rootReturn, &parent, &children, &count))
        order.assign(children, children + count);
    if (children) XFree(children);
    return order;
}

bool HasProperty(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                          &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type != 0;
}

XWindowAttributes AttributesOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) attributes.map_state = IsUnmapped;
    return attributes;
}

// What keeps a top-level window above the overlay.
class KeptAbove {
  public:
    explicit KeptAbove(const Connection& connection)
        : connection_(connection), display_(connection.display()) {
        const Window owner = XGetSelectionOwner(display_, connection.atoms().traySelection);
        trayClient_ = owner != 0 ? clientPart(owner) : 0;
    }

    bool operator()(Window topLevel) const {
        const Window client = ClientOf(display_, topLevel, connection_.atoms().wmState);
        if (client != topLevel) return isDockOrTray(client);
        if (isDockOrTray(topLevel)) return true;
        // i3 frames its docks without WM_STATE: the frame's children stand for the client.
        const std::vector<Window> children = ChildrenOf(display_, topLevel);
        return std::any_of(children.begin(), children.end(),
                           [&](Window child) { return isDockOrTray(child); });
    }

  private:
    bool isDockOrTray(Window window) const {
        if (trayClient_ != 0 && clientPart(window) == trayClient_) return true;
        const Atoms& atoms = connection_.atoms();
        const auto types = ReadLongs(display_, window, atoms.netWmWindowType, XA_ATOM);
        return std::find(types.begin(), types.end(),
                         static_cast<long>(atoms.netWmWindowTypeDock)) != types.end();
    }

    // Ids of one client share the bits above the server's resource mask.
    XID clientPart(Window window) const { return window & ~display_->resource_mask; }

    const Connection& connection_;
    Display* display_;
    XID trayClient_ = 0;
};

}  // namespace

std::vector<Window> RootChildren(Display* display, Window root) {
    return ChildrenOf(display, root);
}

Window ClientOf(Display* display, Window topLevel, Atom wmState) {
    std::vector<Window> level{topLevel};
    std::size_t lookedAt = 0;
    for (int depth = 0; depth < kFrameDepth && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window window : level) {
            if (HasProperty(display, window, wmState)) return window;
            if (++lookedAt == kWindowsLookedAt) return topLevel;
            const std::vector<Window> children = ChildrenOf(display, window);
            next.insert(next.end(), children.begin(), children.end());
        }
        level = std::move(next);
    }
    return topLevel;
}

OverlayPlan PlanOverlay(const Connection& connection, Window overlay, Window panelFrame,
                        bool layeringWindowManager) {
    Display* display = connection.display();
    const std::vector<Window> order = RootChildren(display, connection.root());
    const auto indexOf = [&](Window window) {
        const auto it = std::find(order.begin(), order.end(), window);
        return it == order.end() ? std::ptrdiff_t{-1} : it - order.begin();
    };
    OverlayPlan plan;
    const std::ptrdiff_t at = indexOf(overlay);
    if (at < 0) return plan;
    const KeptAbove keptAbove(connection);
    const auto windowAt = [&](std::ptrdiff_t i) { return order[static_cast<std::size_t>(i)]; };
    // Down from the frame over what stays above the overlay, to the first window it
    // covers; without the panel shown, the overlay stays where it is.
    std::ptrdiff_t covered = at;
    const std::ptrdiff_t frame = panelFrame ? indexOf(panelFrame) : -1;
    if (frame >= 0) {
        std::ptrdiff_t lowest = frame;
        covered = -1;
        for (std::ptrdiff_t i = frame - 1; i >= 0; --i) {
            if (i == at || AttributesOf(display, windowAt(i)).map_state != IsViewable) continue;
            if (!keptAbove(windowAt(i))) {
                covered = i;
                break;
            }
            lowest = i;
        }
        if (!(at > covered && at < lowest)) plan.sibling = windowAt(lowest);
    }
    // Under the window it covers: docks and tray hosts that a window manager keeps below
    // ordinary windows, or that none keeps above them.
    for (std::ptrdiff_t i = covered - 1; i >= 0; --i) {
        if (i == at) continue;
        const XWindowAttributes attributes = AttributesOf(display, windowAt(i));
        if (attributes.map_state != IsViewable || !keptAbove(windowAt(i))) continue;
        const Window client = ClientOf(display, windowAt(i), connection.atoms().wmState);
        // Override-redirect frames (i3's) and windows no one frames are restacked as
        // asked; a window manager's own frames only by the window manager, on request.
        if (attributes.override_redirect || client == windowAt(i))
            plan.above.push_back(windowAt(i));
        else if (!layeringWindowManager)
            plan.raise.push_back(client);
    }
    return plan;
}

bool RestackBudget::take(Clock::time_point now) {
    while (!recent_.empty() && now - recent_.front() >= period_)
        recent_.pop_front();
    if (recent_.size() >= limit_) return false;
    recent_.push_back(now);
    return true;
}

}  // namespace huevista::x11
