// The socket is a stream socket in the runtime folder (XDG Base Directory: owned by the
// user, mode 0700), made with mode 0600 as well; each connection's peer is checked with
// SO_PEERCRED. A connection is the whole request: nothing is read from it, so no peer can
// make the program wait.

#include "platform/unix/pick_requests.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace huevista {
namespace {

bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connected socket to the listener at `path`, or -1.
int Connect(const std::string& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The runtime folder must be ours and closed to others, or the socket is not made there.
bool PrivateFolder(const char* folder) {
    struct stat status{};
    return stat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
           (status.st_mode & 077) == 0;
}

}  // namespace

std::string PickRequestSocketPath() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || *folder != '/') return {};
    return std::string(folder) + "/huevista-pick";
}

bool SendPickRequest() {
    const int fd = Connect(PickRequestSocketPath());
    if (fd < 0) return false;
    close(fd);
    return true;
}

PickRequests::PickRequests() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    path_ = PickRequestSocketPath();
    sockaddr_un address;
    if (!AddressOf(path_, address) || !PrivateFolder(folder)) return;
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) return;
    const mode_t previous = umask(077);
    int bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (bound != 0 && errno == EADDRINUSE) {
        // A socket that answers is another program's; one that does not was left behind.
        const int other = Connect(path_);
        if (other >= 0) {
            close(other);
        } else if (unlink(path_.c_str()) == 0) {
            bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        }
    }
    umask(previous);
    if (bound != 0 || listen(listener, 4) != 0) {
        close(listener);
        path_.clear();  // not ours to remove
        return;
    }
    fd_ = listener;
}

PickRequests::~PickRequests() {
    if (fd_ < 0) return;
    close(fd_);
    unlink(path_.c_str());
}

bool PickRequests::take() {
    if (fd_ < 0) return false;
    bool requested = false;
    for (;;) {
        const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) break;
        ucred peer{};
        socklen_t size = sizeof(peer);
        if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.uid == getuid())
            requested = true;
        close(connection);
    }
    return requested;
}

}  // namespace huevista
