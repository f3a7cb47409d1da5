#pragma once

// The compositor's outputs: where each lies in the layout (xdg-output's logical position and
// size where offered, else wl_output's position and mode over its scale) and its integer
// scale. The program's screen is the layout with every unit `scale` pixels (placement.h).

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/monitors.h"
#include "platform/wayland/placement.h"

struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace huevista::wayland {

class Outputs {
  public:
    struct Output {
        std::uint32_t name = 0;  // the registry's
        wl_output* output = nullptr;
        zxdg_output_v1* xdgOutput = nullptr;
        Point geometryPosition;
        Size modeSize;
        OutputPlace place;
        bool hasLogical = false;
        bool done = false;
        Outputs* owner = nullptr;
    };

    explicit Outputs(zxdg_output_manager_v1* manager) : manager_(manager) {}
    ~Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    void add(wl_output* output, std::uint32_t name);
    void remove(std::uint32_t name);
    // Called when an output's description is complete, or one went away.
    std::function<void()> changed;

    // The outputs that have told their place, in the order the compositor announced them.
    std::vector<const Output*> ready() const;
    const Output* find(wl_output* output) const;
    // The output showing the program's `point`, else the nearest; null when there is none.
    const Output* at(Point point) const;
    // The program's screen: all outputs' areas together.
    Rect virtualScreen() const;
    std::vector<Monitor> monitors() const;
    // The largest scale of the outputs: the program draws at dpi 96 times it.
    int scale() const;

  private:
    static void Finish(Output& output);
    zxdg_output_manager_v1* manager_;
    std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace huevista::wayland
