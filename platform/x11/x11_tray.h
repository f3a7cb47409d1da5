#pragma once

// The notification-area icon (freedesktop system tray protocol over XEmbed).

#include <memory>
#include <string>
#include <string_view>

#include "platform/event_queue.h"
#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

class Tray {
  public:
    explicit Tray(std::shared_ptr<Connection> connection);
    ~Tray();
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    bool add(const IconPainter& icon, std::string_view hint);
    void remove();
    // Tray hosts starting and ending, and the icon window's own events; true when used.
    bool handle(const XEvent& event, EventQueue& queue);

    Window iconWindow() const { return window_; }

  private:
    bool dock();
    void lost();
    bool ensureWindow(VisualID visual);
    void destroyWindow();
    void paint();

    std::shared_ptr<Connection> connection_;
    Display* display_;
    IconPainter icon_;
    Bitmap picture_;  // the icon drawn at the window's size
    std::string hint_;
    bool wanted_ = false;
    Window owner_ = 0;   // the tray host we docked in
    Window window_ = 0;  // our icon window
    Window parent_ = 0;  // the icon window's parent: the root until a tray embeds it
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Colormap colormap_ = 0;  // ours to free when the tray's visual needed one
    GC gc_ = nullptr;
    Size size_;
};

}  // namespace huevista::x11
