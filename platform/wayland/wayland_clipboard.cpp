/*
 * Puts the program's text on the clipboard by acting as a Wayland data source. The constructor
 * ties a data device to the seat; `setText` then stores the text and claims the selection with a
 * new source. No text is handed over at that point: when another program pastes, a send event
 * arrives and `Send` writes `text_` to the descriptor it brings. `Cancelled` drops the source when
 * the compositor no longer uses it.
 */
#include "platform/wayland/wayland_clipboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace huevista::wayland {

Clipboard::Clipboard(wl_data_device_manager* manager, wl_seat* seat) : manager_(manager) {
    if (manager_ != nullptr && seat != nullptr) {
        device_ = wl_data_device_manager_get_data_device(manager_, seat);
        // Offers of other programs' selections are not read: the program only copies.
        static const wl_data_device_listener listener = {
            .data_offer = [](void*, wl_data_device*,
                             wl_data_offer* offer) { wl_data_offer_destroy(offer); },
            .enter = [](void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                        wl_data_offer*) {},
            .leave = [](void*, wl_data_device*) {},
            .motion = [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
            .drop = [](void*, wl_data_device*) {},
            .selection = [](void*, wl_data_device*, wl_data_offer*) {},
        };
        wl_data_device_add_listener(device_, &listener, this);
    }
}

Clipboard::~Clipboard() {
    if (source_ != nullptr) wl_data_source_destroy(source_);
    if (device_ != nullptr) {
        // An object bound at an older version does not know the release request, so there only the
        // client's side is freed.
        if (wl_data_device_get_version(device_) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
            wl_data_device_release(device_);
        else
            wl_data_device_destroy(device_);
    }
}

bool Clipboard::setText(std::string_view utf8, std::uint32_t serial) {
    // Claiming the selection takes the serial of an input event; 0 counts as having none.
    if (device_ == nullptr || serial == 0) return false;
    static const wl_data_source_listener listener = {
        .target = [](void*, wl_data_source*, const char*) {},
        .send = &Clipboard::Send,
        .cancelled = &Clipboard::Cancelled,
        .dnd_drop_performed = [](void*, wl_data_source*) {},
        .dnd_finished = [](void*, wl_data_source*) {},
        .action = [](void*, wl_data_source*, std::uint32_t) {},
    };
    if (source_ != nullptr) wl_data_source_destroy(source_);
    // Kept in the object because sends come later, possibly several for one copy.
    text_ = utf8;
    source_ = wl_data_device_manager_create_data_source(manager_);
    wl_data_source_add_listener(source_, &listener, this);
    for (const char* type :
         {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"})
        wl_data_source_offer(source_, type);
    wl_data_device_set_selection(device_, source_, serial);
    return true;
}

// The requested type is ignored, as all five offered names get the same bytes.
void Clipboard::Send(void* data, wl_data_source*, const char*, int fd) {
    const std::string& text = static_cast<Clipboard*>(data)->text_;
    // A reader that goes away makes the write fail (the backend ignores SIGPIPE).
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Closing the descriptor is what tells the reader that the text is complete.
    close(fd);
}

void Clipboard::Cancelled(void* data, wl_data_source* source) {
    auto* self = static_cast<Clipboard*>(data);
    wl_data_source_destroy(source);
    // Cleared so that neither the destructor nor the next `setText` destroys the same source
    // again.
    if (self->source_ == source) self->source_ = nullptr;
}

}  // namespace huevista::wayland
