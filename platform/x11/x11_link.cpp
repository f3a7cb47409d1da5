// Links: xdg-open (freedesktop xdg-utils) started with posix_spawnp and an argument vector,
// never through a shell, for http, https and mailto links only. xdg-open returns as soon
// as it has handed the link on, so waiting for its exit status is short.

#include "platform/x11/x11_link.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <string>

extern char** environ;

namespace huevista::x11 {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    // An embedded NUL would cut the argument short of what was checked.
    if (url.find('\0') != std::string_view::npos) return false;
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (StartsWithIgnoringCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

bool OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) return false;
    std::string program = "xdg-open";
    std::string argument(url);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace huevista::x11
