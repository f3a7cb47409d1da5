/*
 * Lets tests watch the X server from connections of their own, run helper programs and publish
 * XSETTINGS data. The pump runs on the calling thread, so RunProgram and WaitUntil wait in steps
 * of a few milliseconds and call it in between; a helper that needs the platform's answer would
 * otherwise hang. XSettingsData collects the settings first and puts the header in front only in
 * bytes(), which is how a test can claim a false count.
 */
#include "x11_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace huevista::x11test {
namespace {

// An Xlib error handler receives no pointer of the caller's, so RecordError passes the code to
// errorOf through this variable; calls to errorOf must therefore not overlap.
int gLastError = Success;

int RecordError(Display*, XErrorEvent* error) {
    gLastError = error->error_code;
    return 0;
}

// The pointers lead into the strings of `arguments`, which must stay alive and unchanged while the
// result is used.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

// A primary monitor of 1280 by 1024 with its left edge at 1920 gives "1280x1024+1920+0*". The plus
// sign is fixed, so a left edge of -1280 reads "+-1280".
std::string Describe(const std::vector<Monitor>& monitors) {
    std::string text;
    for (const Monitor& monitor : monitors) {
        if (!text.empty()) text += ' ';
        const Rect& area = monitor.area;
        text += std::to_string(area.width()) + 'x' + std::to_string(area.height()) + '+' +
                std::to_string(area.left) + '+' + std::to_string(area.top);
        if (monitor.primary) text += '*';
    }
    return text;
}

Probe::Probe() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("the probe cannot open the display");
}

Probe::~Probe() {
    XCloseDisplay(display_);
}

Point Probe::rootPosition(Window window) {
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's own origin gives its place on the screen even inside a window
    // manager's frame; the x and y of XGetGeometry would be relative to that frame.
    XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child);
    return {x, y};
}

Size Probe::size(Window window) {
    Window rootReturn = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display_, window, &rootReturn, &x, &y, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

Window Probe::parent(Window window) {
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, window, &rootReturn, &parentReturn, &children, &count);
    if (children) XFree(children);
    return parentReturn;
}

Window Probe::topLevel(Window window) {
    Window current = window;
    // With client, frame and root it stops at the frame, whose parent is the root. Given the root
    // itself, parent() returns 0 and the root comes back.
    for (Window up = parent(current); up && up != root(); up = parent(current))
        current = up;
    return current;
}

bool Probe::viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
}

std::vector<Window> Probe::stackingOrder() {
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, root(), &rootReturn, &parentReturn, &children, &count);
    std::vector<Window> order(children, children + count);
    if (children) XFree(children);
    return order;
}

std::vector<long> Probe::cardinals(Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length counts units of four bytes, so at most 64 values are read.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 64, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out format 32 items as longs, eight bytes each on 64-bit Linux, so a 32-bit
        // type would misread them.
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

std::string Probe::text(Window window, const char* property, std::string* typeName) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 1 << 16,
                           False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        value.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (typeName) {
        char* name = type ? XGetAtomName(display_, type) : nullptr;
        *typeName = name ? name : "";
        if (name) XFree(name);
    }
    return value;
}

// Searches depth first: a child, then everything below it, then the next sibling up the stack.
// `from` itself is not compared.
Window Probe::findByName(const std::string& name, Window from) {
    if (!from) from = root();
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, from, &rootReturn, &parentReturn, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* windowName = nullptr;
        if (XFetchName(display_, children[i], &windowName) && windowName) {
            if (name == windowName) found = children[i];
            XFree(windowName);
        }
        if (!found) found = findByName(name, children[i]);
    }
    if (children) XFree(children);
    return found;
}

int Probe::errorOf(const std::function<void()>& request) {
    // Errors of earlier requests must arrive before the handler is swapped, or they would be taken
    // for this request's.
    XSync(display_, False);
    auto* previous = XSetErrorHandler(RecordError);
    gLastError = Success;
    request();
    // Xlib may only have queued the request; the round trip brings the server's error in while
    // RecordError is still installed.
    XSync(display_, False);
    XSetErrorHandler(previous);
    return gLastError;
}

int StartProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv = Argv(copy);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void StopProgram(int pid) {
    // kill() takes 0 for the caller's process group and -1 for every process it may signal, so the
    // -1 of a failed start must not get through.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Reads the output until it ends or the time is up, then reaps the program. The status stays -1 if
// the pipe or the spawn fails, if a signal ended the program, or if its output was still open at
// the deadline.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const Pump& pump,
                         std::chrono::milliseconds timeout) {
    int pipeFds[2];
    ProgramResult result;
    // The child must not inherit the pipe's own descriptors; the copies made by dup2 lose the flag
    // and survive as stdout and stderr.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv = Argv(copy);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this end stayed open here, read() would never report the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool open = true;
    while (open && std::chrono::steady_clock::now() < deadline) {
        if (pump) pump();
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, 5) > 0) {
            char buffer[4096];
            const ssize_t got = read(pipeFds[0], buffer, sizeof(buffer));
            if (got > 0)
                result.output.append(buffer, static_cast<std::size_t>(got));
            else
                open = false;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    // Still reading means still running: the time is up.
    if (open) kill(pid, SIGKILL);
    // The program may close its output and keep running a moment; keep answering it.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (pump) pump();
        if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!open && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

bool WaitUntil(const std::function<bool()>& done, const Pump& pump,
               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pump) pump();
        // Checked before the clock, so even a zero timeout gets one pump and one check.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void XSettingsData::card(std::vector<unsigned char>& out, std::uint32_t value, int size) const {
    for (int i = 0; i < size; ++i) {
        // 0x1234 in two bytes: shifts 8, 0 give 12 34 with the most significant byte first; shifts
        // 0, 8 give 34 12 otherwise.
        const int shift = 8 * (msbFirst_ ? size - 1 - i : i);
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void XSettingsData::padded(std::string_view text) {
    settings_.insert(settings_.end(), text.begin(), text.end());
    // Thirteen characters leave 13 % 4 = 1, so three zeros follow; the outer remainder turns 4
    // into 0 when the length is already a multiple of four.
    settings_.resize(settings_.size() + (4 - text.size() % 4) % 4, 0);
}

// Writes the type, an unused byte, the unpadded name length, the padded name and a serial: 1 + 1 +
// 2 + 8 + 4 = 16 bytes for "Xft/DPI". bytes() puts 12 in front, so the first setting's type lies
// at byte 12 and its name length at 14.
void XSettingsData::header(std::uint8_t type, std::string_view name) {
    ++count_;
    settings_.push_back(type);
    settings_.push_back(0);
    card(settings_, static_cast<std::uint32_t>(name.size()), 2);
    padded(name);
    card(settings_, count_, 4);  // the serial of the setting's last change
}

XSettingsData& XSettingsData::integer(std::string_view name, std::int32_t value) {
    header(0, name);
    card(settings_, static_cast<std::uint32_t>(value), 4);
    return *this;
}

XSettingsData& XSettingsData::text(std::string_view name, std::string_view value) {
    header(1, name);
    card(settings_, static_cast<std::uint32_t>(value.size()), 4);
    padded(value);
    return *this;
}

XSettingsData& XSettingsData::colour(std::string_view name, std::uint16_t red, std::uint16_t green,
                                     std::uint16_t blue, std::uint16_t alpha) {
    header(2, name);
    for (std::uint16_t channel : {red, blue, green, alpha})  // XSETTINGS colour order
        card(settings_, channel, 2);
    return *this;
}

std::vector<unsigned char> XSettingsData::bytes(std::uint32_t claimed) const {
    std::vector<unsigned char> out{static_cast<unsigned char>(msbFirst_ ? 1 : 0), 0, 0, 0};
    card(out, 7, 4);  // the manager's serial
    card(out, claimed, 4);
    out.insert(out.end(), settings_.begin(), settings_.end());
    return out;
}

SettingsManager::SettingsManager(const std::vector<unsigned char>& settings)
    : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("the settings manager cannot open the display");
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    window_ = XCreateSimpleWindow(display_, root, -1, -1, 1, 1, 0, 0, 0);
    // Published before the selection is taken, so a client that reacts to MANAGER finds the data
    // in place.
    if (!settings.empty()) publish(settings);
    // ICCCM 2.8: a manager takes the selection with a real time, from an event of its own.
    XSelectInput(display_, window_, PropertyChangeMask);
    // Appending nothing leaves the name as it is but still makes the server send PropertyNotify
    // with its time. publish() ran before the event mask was set, so its change cannot be mistaken
    // for this one.
    XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent stamp{};
    XWindowEvent(display_, window_, PropertyChangeMask, &stamp);
    const Atom selection =
        XInternAtom(display_, ("_XSETTINGS_S" + std::to_string(screen)).c_str(), False);
    XSetSelectionOwner(display_, selection, window_, stamp.xproperty.time);
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = root;
    announce.xclient.message_type = XInternAtom(display_, "MANAGER", False);
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = static_cast<long>(stamp.xproperty.time);
    announce.xclient.data.l[1] = static_cast<long>(selection);
    announce.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display_, root, False, StructureNotifyMask, &announce);
    XSync(display_, False);
}

SettingsManager::~SettingsManager() {
    XCloseDisplay(display_);
}

void SettingsManager::publish(const std::vector<unsigned char>& data) {
    const Atom type = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
    XChangeProperty(display_, window_, type, type, 8, PropModeReplace, data.data(),
                    static_cast<int>(data.size()));
    // Once this returns the server has handled the change, so a query from another connection sees
    // the new data.
    XSync(display_, False);
}

}  // namespace huevista::x11test
