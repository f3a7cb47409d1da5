#pragma once

// Our windows' places among the root's children, where a window manager's frames stand
// for their clients: which top-level windows stay above the overlay during a pick (docks
// and the tray's host), where the overlay goes among them, and a bound on how often we
// restack, so that a window manager or program that restacks in answer never makes a
// loop of it.

#include <chrono>
#include <deque>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

// The root's children, bottom to top.
std::vector<Window> RootChildren(Display* display, Window root);

// The client window a top-level window holds: the first with WM_STATE, breadth first,
// or the top-level itself when none has it (no window manager, or i3's docks).
Window ClientOf(Display* display, Window topLevel, Atom wmState);

// Where the overlay goes during a pick: directly below the lowest of the panel's frame
// and the docks and tray host stacked directly under it (windows not shown in between
// do not count), so that it covers every other window while those stay usable, as the
// taskbar does on Windows. With no frame (the panel hidden) it stays where it is, and
// only the docks under it come up.
struct OverlayPlan {
    Window sibling = 0;  // stack the overlay directly Below this one; 0 when in place
    // Docks and tray hosts it would cover, stacked below ordinary windows: to stack
    // directly above the overlay (unframed, or in override-redirect frames, as i3 has)...
    std::vector<Window> above;
    // ... or their clients, to raise through a framing window manager without EWMH
    // (twm), where `layeringWindowManager` is false; an EWMH one keeps its own layers.
    std::vector<Window> raise;
};
OverlayPlan PlanOverlay(const Connection& connection, Window overlay, Window panelFrame,
                        bool layeringWindowManager);

// At most `limit` restacks in any `period`.
class RestackBudget {
  public:
    using Clock = std::chrono::steady_clock;
    RestackBudget(std::size_t limit, Clock::duration period) : limit_(limit), period_(period) {}
    // True, and counted, when a restack at `now` stays within the bound.
    bool take(Clock::time_point now);

  private:
    std::size_t limit_;
    Clock::duration period_;
    std::deque<Clock::time_point> recent_;
};

}  // namespace huevista::x11
