// One start of the program, measured from outside as a user would see it, on the X
// display in DISPLAY:
//   startup_probe [--idle-seconds S] [--settle-seconds S] [--title T | --any-window]
//                 PROGRAM [ARGS...]
// Prints one line:
//   mapped_ms=... painted_ms=... rss_kib=... wakeups_per_s=...
// - mapped: from the fork to the MapNotify of the window titled "Norvale Huevista" (the
//   panel, not the tray icon of the same title, which is an XEmbed client), or titled T,
//   or with --any-window the first titled top-level window (another program's);
// - painted: until the panel's strip shows its purple at client (5, 200) on the screen;
//   with --any-window, until the pixel there differs from what the screen showed when
//   the window was mapped (another program paints no purple strip; a window background
//   the server fills in counts, so this is a lower bound);
// - rss: VmRSS after the program has sat idle for the settle time (2 s);
// - wakeups: voluntary and involuntary context switches of all its threads over the
//   idle time (0 leaves it out), per second.
// Then the program is stopped. Exits 1 when the panel does not appear within 10 s.

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPanelTitle = "Norvale Huevista";
constexpr unsigned long kStripPurple = 0x663399;
constexpr int kStripX = 5, kStripY = 200;
constexpr auto kAppearTimeout = std::chrono::seconds(10);

struct Point {
    int x = 0, y = 0;
};

struct Options {
    double idleSeconds = 10;
    double settleSeconds = 2;
    const char* title = kPanelTitle;  // null: any titled window
    char** program = nullptr;
};

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

double MillisecondsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

bool HasProperty(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type != None;
}

bool IsPanel(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return false;
    const bool titled = !title || std::strcmp(name, title) == 0;
    XFree(name);
    return titled && !HasProperty(display, window, "_XEMBED_INFO");
}

unsigned long RootPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Waits for the next event up to the deadline; false when none came.
bool NextEvent(Display* display, Clock::time_point deadline, XEvent& event) {
    while (!XPending(display)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

// Follows every new top-level window until one of them is the panel and is mapped.
std::optional<Window> WaitForPanelMapped(Display* display, const char* title,
                                         Clock::time_point deadline) {
    std::set<Window> watched;
    XEvent event;
    while (NextEvent(display, deadline, event)) {
        if (event.type == CreateNotify &&
            event.xcreatewindow.parent == DefaultRootWindow(display)) {
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, StructureNotifyMask);
            watched.insert(window);
            // Mapped before we were listening: it counts from now.
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, window, &attributes) &&
                attributes.map_state != IsUnmapped && IsPanel(display, window, title))
                return window;
        } else if (event.type == MapNotify && watched.count(event.xmap.window) &&
                   IsPanel(display, event.xmap.window, title)) {
            return event.xmap.window;
        }
    }
    return std::nullopt;
}

Point StripOnScreen(Display* display, Window panel) {
    Point point;
    Window child = 0;
    XTranslateCoordinates(display, panel, DefaultRootWindow(display), kStripX, kStripY, &point.x,
                          &point.y, &child);
    return point;
}

// Until the strip shows its purple, or with `before`, until the pixel is no longer that.
bool WaitForStrip(Display* display, Window panel, std::optional<unsigned long> before,
                  Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        const Point point = StripOnScreen(display, panel);
        const unsigned long pixel = RootPixel(display, point.x, point.y);
        if (before ? pixel != *before : pixel == kStripPurple) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

// A field of /proc/<pid>/status, in its own units.
long StatusField(const std::string& path, const char* field) {
    std::ifstream status(path);
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return -1;
}

long ContextSwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (!directory) return -1;
    long total = 0;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') continue;
        const std::string status = tasks + "/" + entry->d_name + "/status";
        total += StatusField(status, "voluntary_ctxt_switches") +
                 StatusField(status, "nonvoluntary_ctxt_switches");
    }
    closedir(directory);
    return total;
}

void SleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool ParseOptions(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (std::strcmp(argv[i], "--any-window") == 0) {
            options.title = nullptr;
            continue;
        }
        if (i + 1 >= argc) return false;
        if (std::strcmp(argv[i], "--idle-seconds") == 0)
            options.idleSeconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--settle-seconds") == 0)
            options.settleSeconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--title") == 0)
            options.title = argv[i + 1];
        else
            return false;
        ++i;
    }
    if (i >= argc) return false;
    options.program = argv + i;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: startup_probe [--idle-seconds S] [--settle-seconds S] "
                     "[--title T | --any-window] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);  // windows may vanish while we look at them
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(options.program[0], options.program);
        _exit(127);
    }
    const Clock::time_point deadline = start + kAppearTimeout;
    const std::optional<Window> panel = WaitForPanelMapped(display, options.title, deadline);
    const Clock::time_point mapped = Clock::now();
    std::optional<unsigned long> underneath;
    if (panel && !options.title) {
        const Point point = StripOnScreen(display, *panel);
        underneath = RootPixel(display, point.x, point.y);
    }
    const bool painted = panel && WaitForStrip(display, *panel, underneath, deadline);
    const Clock::time_point shown = Clock::now();

    int status = 1;
    if (painted) {
        SleepFor(options.settleSeconds);
        const long rss = StatusField("/proc/" + std::to_string(pid) + "/status", "VmRSS");
        double wakeups = -1;
        if (options.idleSeconds > 0) {
            const long before = ContextSwitches(pid);
            SleepFor(options.idleSeconds);
            wakeups = static_cast<double>(ContextSwitches(pid) - before) / options.idleSeconds;
        }
        std::printf("mapped_ms=%.1f painted_ms=%.1f rss_kib=%ld", MillisecondsSince(start, mapped),
                    MillisecondsSince(start, shown), rss);
        if (wakeups >= 0) std::printf(" wakeups_per_s=%.2f", wakeups);
        std::printf("\n");
        status = 0;
    } else {
        std::fprintf(stderr, "startup_probe: the panel did not %s within %lld s\n",
                     panel ? "paint its strip" : "appear",
                     static_cast<long long>(kAppearTimeout.count()));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return status;
}
