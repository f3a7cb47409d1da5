#pragma once

#include <vector>

#include "platform/geometry.h"

namespace huevista {

// One monitor: the part of the screen it shows, in screen coordinates (those of a monitor
// left of or above the primary are negative), and its dpi.
struct Monitor {
    Rect area;
    bool primary = false;
    int dpi = 96;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The monitor that shows `point`, else the one nearest to it; null when there is none.
const Monitor* MonitorNearest(const std::vector<Monitor>& monitors, Point point);
// The primary monitor, else the first; null when there is none.
const Monitor* PrimaryMonitor(const std::vector<Monitor>& monitors);
// Whether any monitor shows `point`.
bool OnAMonitor(const std::vector<Monitor>& monitors, Point point);

}  // namespace huevista
