// The monitors of the display.
// - RandR 1.5 monitors (XRRGetMonitors, active ones): the outputs' CRTCs and the monitors
//   set by hand (xrandr --setmonitor), with the primary flag the server keeps.
// - Xinerama (XineramaQueryScreens) where RandR is older: its heads; the first is primary.
// - Otherwise, or when neither lists any, the root as one primary monitor.
// Both libraries are loaded at the first query (x11_head_libraries.h).

#include "platform/x11/x11_monitors.h"

#include <algorithm>

#include "platform/x11/x11_head_libraries.h"

namespace huevista::x11 {

std::vector<Monitor> ArrangeMonitors(const std::vector<ListedMonitor>& listed, const Rect& screen) {
    std::vector<Monitor> monitors;
    for (const ListedMonitor& entry : listed) {
        const Rect area = entry.area.intersected(screen);
        if (!area.empty()) monitors.push_back({.area = area, .primary = entry.primary});
    }
    if (monitors.empty()) return {{.area = screen, .primary = true}};
    // Without a primary output the first monitor plays that part, as Xinerama's first
    // head does; a window placed "on the primary" then has one.
    if (std::none_of(monitors.begin(), monitors.end(),
                     [](const Monitor& monitor) { return monitor.primary; }))
        monitors.front().primary = true;
    return monitors;
}

Monitors::Monitors(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

std::vector<Monitor> Monitors::query(const Rect& screen) {
    Display* display = connection_->display();
    if (!probed_) {
        probed_ = true;
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        const RandrLibrary* randr = LoadRandr();
        randrMonitors_ = randr && randr->XRRQueryExtension(display, &eventBase, &errorBase) &&
                         randr->XRRQueryVersion(display, &major, &minor) &&
                         (major > 1 || (major == 1 && minor >= 5));
        const XineramaLibrary* xinerama = LoadXinerama();
        xinerama_ = xinerama && xinerama->XineramaQueryExtension(display, &eventBase, &errorBase);
    }
    std::vector<ListedMonitor> listed;
    if (randrMonitors_) listed = fromRandr();
    if (listed.empty() && xinerama_) listed = fromXinerama();
    return ArrangeMonitors(listed, screen);
}

std::vector<ListedMonitor> Monitors::fromRandr() {
    const RandrLibrary& randr = *LoadRandr();  // found when probed
    int count = 0;
    XRRMonitorInfo* info =
        randr.XRRGetMonitors(connection_->display(), connection_->root(), True, &count);
    std::vector<ListedMonitor> listed;
    for (int i = 0; info != nullptr && i < count; ++i)
        listed.push_back({Rect::FromSize({info[i].x, info[i].y}, {info[i].width, info[i].height}),
                          info[i].primary != 0});
    if (info != nullptr) randr.XRRFreeMonitors(info);
    return listed;
}

std::vector<ListedMonitor> Monitors::fromXinerama() {
    const XineramaLibrary& xinerama = *LoadXinerama();  // found when probed
    Display* display = connection_->display();
    if (!xinerama.XineramaIsActive(display)) return {};
    int count = 0;
    XineramaScreenInfo* heads = xinerama.XineramaQueryScreens(display, &count);
    std::vector<ListedMonitor> listed;
    for (int i = 0; heads != nullptr && i < count; ++i)
        listed.push_back(
            {Rect::FromSize({heads[i].x_org, heads[i].y_org}, {heads[i].width, heads[i].height}),
             i == 0});
    if (heads != nullptr) XFree(heads);
    return listed;
}

}  // namespace huevista::x11
