#pragma once

// Picks asked for from outside: `huevista --pick` hands a pick to the program already
// running, so that a desktop without global shortcuts for programs (sway, river) can bind a
// key of its own to the command. The running program listens on a Unix socket in
// XDG_RUNTIME_DIR (the user's own folder, closed to others) and takes a connection as a
// request only from a process of the same user.

#include <string>

namespace huevista {

// Where the socket lies: $XDG_RUNTIME_DIR/huevista-pick; empty without XDG_RUNTIME_DIR.
std::string PickRequestSocketPath();

// Asks the running program for a pick. False when none listens.
bool SendPickRequest();

class PickRequests {
  public:
    // Listens, unless another program of ours already does (its socket answers) or there
    // is no runtime folder; a socket left by a program that ended is replaced.
    PickRequests();
    ~PickRequests();
    PickRequests(const PickRequests&) = delete;
    PickRequests& operator=(const PickRequests&) = delete;

    // The descriptor to wait on, or -1 when not listening.
    int fd() const { return fd_; }
    // Takes the waiting connections without blocking; true when one came from our user.
    bool take();

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace huevista
