#pragma once

// The functions the backend calls in the libraries it opens when it is first tried
// (wayland_library.cpp), so that a program started on X11 loads none of them. Each is
// called through a pointer, huevista_dl_<name>, which the headers in include/ put in
// place of the name; a function used but missing from these lists fails the link.

#define HUEVISTA_WAYLAND_CLIENT_FUNCTIONS(X) \
    X(wl_display_connect)                    \
    X(wl_display_disconnect)                 \
    X(wl_display_get_fd)                     \
    X(wl_display_roundtrip)                  \
    X(wl_display_dispatch_pending)           \
    X(wl_display_flush)                      \
    X(wl_display_prepare_read)               \
    X(wl_display_cancel_read)                \
    X(wl_display_read_events)                \
    X(wl_proxy_marshal_flags)                \
    X(wl_proxy_add_listener)                 \
    X(wl_proxy_destroy)                      \
    X(wl_proxy_get_version)                  \
    X(wl_proxy_set_user_data)                \
    X(wl_proxy_get_user_data)

#define HUEVISTA_WAYLAND_CURSOR_FUNCTIONS(X) \
    X(wl_cursor_theme_load)                  \
    X(wl_cursor_theme_destroy)               \
    X(wl_cursor_theme_get_cursor)            \
    X(wl_cursor_image_get_buffer)

#define HUEVISTA_XKBCOMMON_FUNCTIONS(X) \
    X(xkb_context_new)                  \
    X(xkb_context_unref)                \
    X(xkb_keymap_new_from_string)       \
    X(xkb_keymap_unref)                 \
    X(xkb_state_new)                    \
    X(xkb_state_unref)                  \
    X(xkb_state_update_mask)            \
    X(xkb_state_key_get_one_sym)        \
    X(xkb_state_mod_name_is_active)     \
    X(xkb_keysym_to_lower)              \
    X(xkb_keysym_to_utf32)

// What a call to `name` becomes.
#define HUEVISTA_LOADED(name) (*huevista_dl_##name)
// The pointer's declaration, of the function's own type: used before `name` is replaced.
#define HUEVISTA_DECLARE_LOADED(name) extern decltype(&::name) huevista_dl_##name;
