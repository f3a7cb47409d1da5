#pragma once

// sd-bus, systemd's D-Bus client library, opened with dlopen the first time a Wayland
// session asks for the desktop's services: an X11 session never loads libsystemd and the
// seven libraries it pulls in, and the program runs where it is missing.

#include <systemd/sd-bus.h>

namespace huevista::dbus {

// The sd-bus functions we call, each as a pointer of the header's own type.
#define HUEVISTA_SD_BUS_FUNCTIONS(X)    \
    X(sd_bus_open_user)                 \
    X(sd_bus_flush_close_unref)         \
    X(sd_bus_get_unique_name)           \
    X(sd_bus_get_fd)                    \
    X(sd_bus_process)                   \
    X(sd_bus_wait)                      \
    X(sd_bus_flush)                     \
    X(sd_bus_call)                      \
    X(sd_bus_call_method)               \
    X(sd_bus_send)                      \
    X(sd_bus_request_name)              \
    X(sd_bus_release_name)              \
    X(sd_bus_match_signal)              \
    X(sd_bus_add_match)                 \
    X(sd_bus_add_object)                \
    X(sd_bus_slot_unref)                \
    X(sd_bus_error_free)                \
    X(sd_bus_error_has_name)            \
    X(sd_bus_message_new_method_call)   \
    X(sd_bus_message_new_method_return) \
    X(sd_bus_message_new_signal)        \
    X(sd_bus_message_ref)               \
    X(sd_bus_message_unref)             \
    X(sd_bus_message_append)            \
    X(sd_bus_message_append_basic)      \
    X(sd_bus_message_append_array)      \
    X(sd_bus_message_open_container)    \
    X(sd_bus_message_close_container)   \
    X(sd_bus_message_read)              \
    X(sd_bus_message_read_basic)        \
    X(sd_bus_message_enter_container)   \
    X(sd_bus_message_exit_container)    \
    X(sd_bus_message_skip)              \
    X(sd_bus_message_peek_type)         \
    X(sd_bus_message_get_member)        \
    X(sd_bus_message_get_interface)     \
    X(sd_bus_message_get_sender)        \
    X(sd_bus_message_get_path)          \
    X(sd_bus_message_is_method_call)    \
    X(sd_bus_reply_method_return)       \
    X(sd_bus_reply_method_errorf)

struct SdBus {
#define HUEVISTA_SD_BUS_POINTER(name) decltype(&::name) name = nullptr;
    HUEVISTA_SD_BUS_FUNCTIONS(HUEVISTA_SD_BUS_POINTER)
#undef HUEVISTA_SD_BUS_POINTER
};

// The library, loaded once; null when libsystemd.so.0 or one of its functions is missing.
const SdBus* LoadSdBus();

}  // namespace huevista::dbus
