// The client library's header, its functions called through the pointers the backend
// fills when it opens the library. The declarations come first, the replacements next, so
// that the generated protocol wrappers (static inline, calling wl_proxy_marshal_flags and
// friends) call through the pointers too; the wl_*_interface objects they name are the
// backend's own, generated from the core protocol in the build.
#pragma once

#include <wayland-client-core.h>

#include "platform/wayland/wayland_symbols.h"

HUEVISTA_WAYLAND_CLIENT_FUNCTIONS(HUEVISTA_DECLARE_LOADED)

#define wl_display_connect HUEVISTA_LOADED(wl_display_connect)
#define wl_display_disconnect HUEVISTA_LOADED(wl_display_disconnect)
#define wl_display_get_fd HUEVISTA_LOADED(wl_display_get_fd)
#define wl_display_roundtrip HUEVISTA_LOADED(wl_display_roundtrip)
#define wl_display_dispatch_pending HUEVISTA_LOADED(wl_display_dispatch_pending)
#define wl_display_flush HUEVISTA_LOADED(wl_display_flush)
#define wl_display_prepare_read HUEVISTA_LOADED(wl_display_prepare_read)
#define wl_display_cancel_read HUEVISTA_LOADED(wl_display_cancel_read)
#define wl_display_read_events HUEVISTA_LOADED(wl_display_read_events)
#define wl_proxy_marshal_flags HUEVISTA_LOADED(wl_proxy_marshal_flags)
#define wl_proxy_add_listener HUEVISTA_LOADED(wl_proxy_add_listener)
#define wl_proxy_destroy HUEVISTA_LOADED(wl_proxy_destroy)
#define wl_proxy_get_version HUEVISTA_LOADED(wl_proxy_get_version)
#define wl_proxy_set_user_data HUEVISTA_LOADED(wl_proxy_set_user_data)
#define wl_proxy_get_user_data HUEVISTA_LOADED(wl_proxy_get_user_data)

#include_next <wayland-client.h>
