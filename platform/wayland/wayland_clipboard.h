#pragma once

// The clipboard: a wl_data_source offering the text, set as the seat's selection with the
// serial of the user's latest press (the compositor honours a selection only from the
// client the user was using). The text is written to whoever asks, until another program
// takes the selection.

#include <wayland-client.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace huevista::wayland {

class Clipboard {
  public:
    Clipboard(wl_data_device_manager* manager, wl_seat* seat);
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // False when the compositor has no data devices, or the program saw no press yet.
    bool setText(std::string_view utf8, std::uint32_t serial);

  private:
    static void Send(void* data, wl_data_source* source, const char* mimeType, int fd);
    static void Cancelled(void* data, wl_data_source* source);

    wl_data_device_manager* manager_;
    wl_data_device* device_ = nullptr;
    wl_data_source* source_ = nullptr;
    std::string text_;
};

}  // namespace huevista::wayland
