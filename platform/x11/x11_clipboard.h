#pragma once

// The CLIPBOARD selection (ICCCM 2): owning it with text, answering other programs'
// requests, and handing the text to a clipboard manager when the program ends.

#include <memory>
#include <string>
#include <string_view>

#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

class Clipboard {
  public:
    explicit Clipboard(std::shared_ptr<Connection> connection);
    // Hands the text to a running clipboard manager first, so it outlives the program.
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    bool setText(std::string_view utf8);
    bool owns(Window window) const { return window == window_; }
    void handle(const XEvent& event);

  private:
    Time serverTime();
    void answer(const XSelectionRequestEvent& request);
    bool convert(Window requestor, Atom target, Atom property);
    bool convertMultiple(Window requestor, Atom property);
    void handOver();

    std::shared_ptr<Connection> connection_;
    Display* display_;
    Window window_ = 0;
    std::string text_;
    Time ownedSince_ = CurrentTime;
    bool owner_ = false;
};

}  // namespace huevista::x11
