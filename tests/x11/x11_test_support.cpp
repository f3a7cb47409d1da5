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

int gLastError = Success;

int RecordError(Display*, XErrorEvent* error) {
    gLastError = error->error_code;
    return 0;
}

std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

Probe::Probe() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("the probe cannot open the display");
}

Probe::~Probe() {
    XCloseDisplay(display_);
}

Point Probe::rootPosition(Window window) {
    int x = 0, y = 0;
    Window child = 0;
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
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 64, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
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
    XSync(display_, False);
    auto* previous = XSetErrorHandler(RecordError);
    gLastError = Success;
    request();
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
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const Pump& pump,
                         std::chrono::milliseconds timeout) {
    int pipeFds[2];
    ProgramResult result;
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
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace huevista::x11test
