/*
 * Picks a monitor from a list by position or by its primary flag. The pointers returned point into
 * the caller's vector and last only until it is changed or destroyed.
 */
#include "platform/monitors.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace huevista {
namespace {

// How far `point` lies from `area`, squared; 0 inside it.
std::int64_t DistanceSquared(const Rect& area, Point point) {
    const auto gap = [](int value, int low, int high) -> std::int64_t {
        if (value < low) return low - value;
        // The high edge lies outside: with high 100, the value 99 is inside and 100 is already 1
        // away.
        if (value >= high) return value - high + 1;
        return 0;
    };
    const std::int64_t dx = gap(point.x, area.left, area.right);
    const std::int64_t dy = gap(point.y, area.top, area.bottom);
    // Squared in 64 bits, as a gap above 46340 would overflow a 32-bit int.
    return dx * dx + dy * dy;
}

}  // namespace

const Monitor* MonitorNearest(const std::vector<Monitor>& monitors, Point point) {
    const Monitor* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const Monitor& monitor : monitors) {
        const std::int64_t distance = DistanceSquared(monitor.area, point);
        // Strictly less, so of two monitors equally near the earlier one wins.
        if (distance < best) {
            best = distance;
            nearest = &monitor;
        }
    }
    return nearest;
}

const Monitor* PrimaryMonitor(const std::vector<Monitor>& monitors) {
    const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                      [](const Monitor& monitor) { return monitor.primary; });
    if (primary != monitors.end()) return &*primary;
    return monitors.empty() ? nullptr : &monitors.front();
}

bool OnAMonitor(const std::vector<Monitor>& monitors, Point point) {
    return std::any_of(monitors.begin(), monitors.end(),
                       [point](const Monitor& monitor) { return monitor.area.contains(point); });
}

}  // namespace huevista
