// Links: xdg-open (freedesktop xdg-utils) started with posix_spawnp and an argument vector,
// never through a shell, for http, https and mailto links only.
// Without a desktop environment xdg-open runs the browser in the foreground and lives as
// long as it does, so the program never waits for it to end. A short-lived go-between
// process (the first of a double fork) starts xdg-open in a session of its own with none
// of our descriptors, waits a bounded time for its exit status, reports it as its own and
// ends; xdg-open and its browser are then adopted by init, so no child of ours is left.
// A launcher still running at the bound has taken the link.

#include "platform/unix/open_link.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/link_policy.h"

extern char** environ;

namespace huevista {
namespace {

// How long the answer may wait for the launcher: long enough for a desktop's xdg-open to
// hand the link on, short enough that a click never feels like a hang.
constexpr long kLauncherBoundMs = 2000;
constexpr long kPollStepMs = 10;

// The go-between's exit statuses.
constexpr int kAccepted = 0;
constexpr int kRefused = 1;

// What the launcher starts with: a session of its own (so a terminal's Ctrl+C or hang-up
// never reaches the browser), default signal handling and no blocked signals. Built before
// the fork, so the go-between itself allocates nothing.
class LauncherAttributes {
  public:
    LauncherAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
        flags |= POSIX_SPAWN_SETSID;
#endif
        posix_spawnattr_setflags(&attributes_, flags);
    }
    ~LauncherAttributes() { posix_spawnattr_destroy(&attributes_); }
    LauncherAttributes(const LauncherAttributes&) = delete;
    LauncherAttributes& operator=(const LauncherAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Our X connection and every other descriptor stay with us; the launcher gets only the
// standard three.
void CloseDescriptorsFromThree() {
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
#endif
    rlimit limit{};
    const rlim_t last = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : 65536;
    for (rlim_t fd = 3; fd < last; ++fd)
        close(static_cast<int>(fd));
}

// The go-between, in the forked child: only system calls from here on, as another thread
// of ours may have held a lock when we forked. Never returns.
[[noreturn]] void RunGoBetween(char* const* arguments, const LauncherAttributes& attributes) {
    // A parent that ignores SIGCHLD would have the launcher's status thrown away.
    signal(SIGCHLD, SIG_DFL);
#ifndef POSIX_SPAWN_SETSID
    setsid();
#endif
    CloseDescriptorsFromThree();
    pid_t launcher = 0;
    if (posix_spawnp(&launcher, arguments[0], nullptr, attributes.get(), arguments, environ) != 0)
        _exit(kRefused);
    const long deadline = MonotonicMs() + kLauncherBoundMs;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(launcher, &status, WNOHANG);
        if (ended == launcher)
            _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kAccepted : kRefused);
        if (ended < 0 && errno != EINTR) _exit(kRefused);
        if (MonotonicMs() >= deadline) _exit(kAccepted);
        const timespec step{0, kPollStepMs * 1000000};
        nanosleep(&step, nullptr);
    }
}

// Starts `arguments` detached and answers whether it took the job: its exit status when
// it ends within the bound, yes when it is still running then.
bool LaunchDetached(char* const* arguments) {
    const LauncherAttributes attributes;
    const pid_t goBetween = fork();
    if (goBetween < 0) return false;
    if (goBetween == 0) RunGoBetween(arguments, attributes);
    int status = 0;
    while (waitpid(goBetween, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == kAccepted;
}

}  // namespace

bool OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) return false;
    std::string program = "xdg-open";
    std::string argument(url);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    return LaunchDetached(arguments);
}

}  // namespace huevista
