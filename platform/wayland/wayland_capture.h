#pragma once

// The screen's pixels through wlroots' screen copy: each output copied whole into a
// shared-memory buffer of the size and format the compositor asks for (one per output,
// kept from pick to pick), then converted into the program's pixels at the output's place.

#include <map>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/wayland/wayland_shm.h"

namespace huevista::wayland {

class Capture {
  public:
    Capture(Connection& connection, Outputs& outputs)
        : connection_(connection), outputs_(outputs) {}

    // Copies the program's `area` of the screen into `target`. False, with the reason in
    // `problem`, when an output could not be copied or no output lies in the area.
    bool capture(const Rect& area, Bitmap& target, std::string& problem);

  private:
    struct Frame;
    bool captureOutput(const Outputs::Output& output, Frame& frame, std::string& problem);

    Connection& connection_;
    Outputs& outputs_;
    std::map<std::uint32_t, std::unique_ptr<ShmBuffer>> buffers_;  // by the output's name
};

}  // namespace huevista::wayland
