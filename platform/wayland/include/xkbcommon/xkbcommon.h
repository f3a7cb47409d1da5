// The keyboard library's header, its functions called through the pointers the backend
// fills when it opens the library.
#pragma once

#include_next <xkbcommon/xkbcommon.h>

#include "platform/wayland/wayland_symbols.h"

HUEVISTA_XKBCOMMON_FUNCTIONS(HUEVISTA_DECLARE_LOADED)

#define xkb_context_new HUEVISTA_LOADED(xkb_context_new)
#define xkb_context_unref HUEVISTA_LOADED(xkb_context_unref)
#define xkb_keymap_new_from_string HUEVISTA_LOADED(xkb_keymap_new_from_string)
#define xkb_keymap_unref HUEVISTA_LOADED(xkb_keymap_unref)
#define xkb_state_new HUEVISTA_LOADED(xkb_state_new)
#define xkb_state_unref HUEVISTA_LOADED(xkb_state_unref)
#define xkb_state_update_mask HUEVISTA_LOADED(xkb_state_update_mask)
#define xkb_state_key_get_one_sym HUEVISTA_LOADED(xkb_state_key_get_one_sym)
#define xkb_state_mod_name_is_active HUEVISTA_LOADED(xkb_state_mod_name_is_active)
#define xkb_keysym_to_lower HUEVISTA_LOADED(xkb_keysym_to_lower)
#define xkb_keysym_to_utf32 HUEVISTA_LOADED(xkb_keysym_to_utf32)
