/*
 * Loads the user's cursor theme at the output's scale and shows one of its images on a surface of
 * its own. The theme is loaded at the first show and again when the scale changes, while the
 * surface is created once and reused.
 */
#include "platform/wayland/wayland_cursor.h"

#include <wayland-cursor.h>

#include <cstdlib>

namespace huevista::wayland {

Cursor::~Cursor() {
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
}

void Cursor::show(wl_pointer* pointer, std::uint32_t serial, PointerShape shape, int scale) {
    // A failed load leaves theme_ null, so the next call tries again.
    if (theme_ == nullptr || themeScale_ != scale) {
        if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
        const char* size = std::getenv("XCURSOR_SIZE");
        int pixels = size != nullptr ? std::atoi(size) : 0;
        // atoi gives 0 for text that is no number, which ends up at 24 too. At scale 2 that asks
        // for 48-pixel images.
        if (pixels <= 0 || pixels > 256) pixels = 24;
        theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels * scale, shm_);
        themeScale_ = scale;
    }
    if (theme_ == nullptr) return;
    // Themes name the hand differently; the first one found is taken.
    const char* const arrows[] = {"left_ptr", "default"};
    const char* const hands[] = {"hand2", "pointer", "hand1"};
    wl_cursor* cursor = nullptr;
    if (shape == PointerShape::Hand)
        for (const char* name : hands)
            if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(theme_, name);
    // Also the fallback for a hand the theme lacks.
    for (const char* name : arrows)
        if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(theme_, name);
    if (cursor == nullptr || cursor->image_count == 0) return;
    wl_cursor_image* image = cursor->images[0];
    // The buffer belongs to the theme and must not be destroyed here.
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (buffer == nullptr) return;
    if (surface_ == nullptr) surface_ = wl_compositor_create_surface(compositor_);
    // The hotspot is given in surface units: 8 image pixels at scale 2 become 4.
    wl_pointer_set_cursor(pointer, serial, surface_,
                          static_cast<std::int32_t>(image->hotspot_x) / scale,
                          static_cast<std::int32_t>(image->hotspot_y) / scale);
    wl_surface_set_buffer_scale(surface_, scale);
    wl_surface_attach(surface_, buffer, 0, 0);
    // Buffer damage is in image pixels, so it is not divided by the scale.
    wl_surface_damage_buffer(surface_, 0, 0, static_cast<std::int32_t>(image->width),
                             static_cast<std::int32_t>(image->height));
    wl_surface_commit(surface_);
}

}  // namespace huevista::wayland
