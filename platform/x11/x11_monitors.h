#pragma once

// The monitors: the parts of the root window that screens show.

#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "platform/monitors.h"
#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

// A monitor as the server lists it, in root coordinates.
struct ListedMonitor {
    Rect area;
    bool primary = false;
    friend bool operator==(const ListedMonitor&, const ListedMonitor&) = default;
};

// The program's monitors from the server's list: each cut to the screen (a monitor set by
// hand may reach past it) and dropped when nothing is left; the first is primary when the
// server names none; the whole screen as one primary monitor when the list is empty. The
// dpi is left at its default: X11 has one for the whole display.
std::vector<Monitor> ArrangeMonitors(const std::vector<ListedMonitor>& listed, const Rect& screen);

class Monitors {
  public:
    explicit Monitors(std::shared_ptr<Connection> connection);

    // Asked anew each time, one round trip with RandR 1.5: the program asks at a pick, not
    // per pointer move, and a list kept between picks could miss a change.
    std::vector<Monitor> query(const Rect& screen);

  private:
    std::vector<ListedMonitor> fromRandr();
    std::vector<ListedMonitor> fromXinerama();

    std::shared_ptr<Connection> connection_;
    // Which extensions the server has, found on the first query so that start-up does
    // not wait for them.
    bool probed_ = false;
    bool randrMonitors_ = false;
    bool xinerama_ = false;
};

}  // namespace huevista::x11
