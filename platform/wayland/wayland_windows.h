#pragma once

// The program's windows as layer surfaces. Each window is one surface on the output that
// holds its top-left corner, anchored to that output's top and left edges and placed by the
// margins from its program position, except the overlay: one surface per output, anchored
// to all four edges. A window keeps its last content, so a surface the compositor
// configures late, or that comes back after hiding, shows it at once.

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_queue.h"
#include "platform/platform.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/wayland/wayland_shm.h"

struct zwlr_layer_surface_v1;

namespace huevista::wayland {

class Windows {
  public:
    Windows(Connection& connection, Outputs& outputs)
        : connection_(connection), outputs_(outputs) {}
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    WindowHandle create(const WindowOptions& options);
    void destroy(WindowHandle window);
    void show(WindowHandle window);
    void hide(WindowHandle window);
    // keepSurface: the window stays on its output's surface, though its corner is on
    // another output (during a drag: see Input::beginDrag); a move without it puts the
    // window on the output showing its corner.
    void move(WindowHandle window, Point topLeft, EventQueue& queue, bool keepSurface = false);
    void resize(WindowHandle window, Size size);
    Point position(WindowHandle window) const;
    Rect bounds(WindowHandle window) const;
    void present(WindowHandle window, const Bitmap& content, const Rect& dirty);
    void placeOverlayBelow(WindowHandle overlay, WindowHandle above);
    // Asks the compositor to give the shown window the keyboard, as far as layer-shell lets
    // a client ask; keyboardEntered tells it where the keyboard went (0: none of ours).
    void activate(WindowHandle window);
    void keyboardEntered(WindowHandle window);
    // Sends the pictures that waited for a configure or a free buffer.
    void commitWaiting();
    // Puts the shown windows on the outputs again, after the outputs changed.
    void replace();
    // Tells every window of a new dpi (the outputs' scale changed); they stay where they are.
    void reportDpi(int dpi, EventQueue& queue) const;

    // The window of a surface, and where the surface's top-left lies on the program's
    // screen; nothing for a surface that is not ours.
    struct Hit {
        WindowHandle window = 0;
        Point origin;
        int scale = 1;
    };
    std::optional<Hit> find(wl_surface* surface) const;

  private:
    struct Window;
    struct Part {
        Window* window = nullptr;
        wl_output* output = nullptr;
        Rect area;  // of the program's screen
        int scale = 1;
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layer = nullptr;
        bool configured = false;
        bool waiting = false;  // has a picture to send
        std::vector<std::unique_ptr<ShmBuffer>> buffers;
        Windows* owner = nullptr;
    };
    struct Window {
        WindowHandle handle = 0;
        WindowKind kind = WindowKind::Normal;
        Rect bounds;
        std::string title;
        bool shown = false;
        // Shown in front of another always-on-top window of the program's, as a dialog.
        bool dialog = false;
        bool activating = false;  // exclusive until the keyboard enters
        bool focused = false;     // has the keyboard
        std::uint32_t layer = 0;
        Bitmap content;
        std::vector<std::unique_ptr<Part>> parts;
    };

    Window* get(WindowHandle window) const;
    void map(Window& window);
    void unmap(Window& window);
    void addPart(Window& window, const Outputs::Output& output, const Rect& area);
    void placePart(Part& part) const;
    void commit(Part& part);
    void setLayer(Window& window, std::uint32_t layer);
    std::uint32_t layerFor(const Window& window) const;
    std::uint32_t keyboardOf(const Window& window) const;
    static void Configure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial,
                          std::uint32_t width, std::uint32_t height);
    static void Closed(void* data, zwlr_layer_surface_v1* surface);

    Connection& connection_;
    Outputs& outputs_;
    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    WindowHandle next_ = 1;
    // A pick: the overlay and the window that must stay above it.
    WindowHandle overlay_ = 0;
    WindowHandle aboveOverlay_ = 0;
};

}  // namespace huevista::wayland
