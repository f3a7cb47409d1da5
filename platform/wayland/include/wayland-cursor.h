// The cursor library's header, its functions called through the pointers the backend
// fills when it opens the library.
#pragma once

#include_next <wayland-cursor.h>

#include "platform/wayland/wayland_symbols.h"

HUEVISTA_WAYLAND_CURSOR_FUNCTIONS(HUEVISTA_DECLARE_LOADED)

#define wl_cursor_theme_load HUEVISTA_LOADED(wl_cursor_theme_load)
#define wl_cursor_theme_destroy HUEVISTA_LOADED(wl_cursor_theme_destroy)
#define wl_cursor_theme_get_cursor HUEVISTA_LOADED(wl_cursor_theme_get_cursor)
#define wl_cursor_image_get_buffer HUEVISTA_LOADED(wl_cursor_image_get_buffer)
