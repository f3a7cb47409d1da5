#pragma once

// The pointer's picture over our surfaces, from the user's cursor theme (XCURSOR_THEME and
// XCURSOR_SIZE, else the default theme at 24 pixels, times the output scale). A Wayland
// client sets it each time the pointer enters one of its surfaces.

#include <wayland-client.h>

#include <cstdint>

#include "platform/platform.h"

struct wl_cursor_theme;

namespace huevista::wayland {

class Cursor {
  public:
    Cursor(wl_compositor* compositor, wl_shm* shm) : compositor_(compositor), shm_(shm) {}
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Shows `shape` for `pointer`, with the serial of its latest enter. Nothing when the
    // theme has no such cursor.
    void show(wl_pointer* pointer, std::uint32_t serial, PointerShape shape, int scale);

  private:
    wl_compositor* compositor_;
    wl_shm* shm_;
    wl_cursor_theme* theme_ = nullptr;
    int themeScale_ = 0;
    wl_surface* surface_ = nullptr;
};

}  // namespace huevista::wayland
