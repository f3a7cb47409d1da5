/*
 * Gathers what the compositor tells about each output and answers the backend's questions about
 * the layout. The listeners write each event into the Output passed as their user data, and the
 * wl_output done event runs Finish, which settles the place and calls `changed`. Until then an
 * output is left out of ready(), and so out of monitors(), at(), virtualScreen() and scale(),
 * which build on it.
 */
#include "platform/wayland/wayland_outputs.h"

#include <algorithm>

#include "xdg-output-unstable-v1-client.h"

namespace huevista::wayland {

namespace {

using Output = Outputs::Output;

void Geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t) {
    static_cast<Output*>(data)->geometryPosition = {x, y};
}

void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
          std::int32_t) {
    // An output may announce several modes; the size is taken from the current one.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0)
        static_cast<Output*>(data)->modeSize = {width, height};
}

void Scale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->place.scale = std::max(factor, 1);
}

void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* output = static_cast<Output*>(data);
    output->place.logicalPosition = {x, y};
    output->hasLogical = true;
}

void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    static_cast<Output*>(data)->place.logicalSize = {width, height};
}

void Nothing(void*, zxdg_output_v1*) {}
void NoName(void*, zxdg_output_v1*, const char*) {}

}  // namespace

// The fallback is worked out here, not in the handlers, because scale and mode come as separate
// events. Without xdg-output, a 3840x2160 mode at scale 2 gives a logical size of 1920x1080. It
// runs again at each later done event, so a changed mode or scale is picked up.
void Outputs::Finish(Output& output) {
    if (!output.hasLogical) {
        const int scale = std::max(output.place.scale, 1);
        output.place.logicalPosition = output.geometryPosition;
        output.place.logicalSize = {output.modeSize.width / scale, output.modeSize.height / scale};
    }
    output.done = true;
    if (output.owner->changed) output.owner->changed();
}

Outputs::~Outputs() {
    for (auto& output : outputs_) {
        if (output->xdgOutput != nullptr) zxdg_output_v1_destroy(output->xdgOutput);
        if (wl_output_get_version(output->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(output->output);
        else
            wl_output_destroy(output->output);
    }
}

void Outputs::add(wl_output* wlOutput, std::uint32_t name) {
    // Both listeners are static because libwayland keeps the pointer to them, not a copy.
    static const wl_output_listener listener = {
        Geometry, Mode, [](void* data, wl_output*) { Finish(*static_cast<Output*>(data)); }, Scale};
    static const zxdg_output_v1_listener xdgListener = {LogicalPosition, LogicalSize, Nothing,
                                                        NoName, NoName};
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = wlOutput;
    output->owner = this;
    // The listener holds the Output's raw address, which stays good while `outputs_` grows because
    // each Output has its own heap allocation.
    wl_output_add_listener(wlOutput, &listener, output.get());
    if (manager_ != nullptr) {
        output->xdgOutput = zxdg_output_manager_v1_get_xdg_output(manager_, wlOutput);
        zxdg_output_v1_add_listener(output->xdgOutput, &xdgListener, output.get());
    }
    outputs_.push_back(std::move(output));
}

void Outputs::remove(std::uint32_t name) {
    auto it = std::find_if(outputs_.begin(), outputs_.end(),
                           [name](const auto& output) { return output->name == name; });
    // A name that was never added, or is already removed, changes nothing and calls nobody.
    if (it == outputs_.end()) return;
    if ((*it)->xdgOutput != nullptr) zxdg_output_v1_destroy((*it)->xdgOutput);
    wl_output_destroy((*it)->output);
    outputs_.erase(it);
    // Comes after the erase, so a handler that asks for the outputs no longer sees this one.
    if (changed) changed();
}

std::vector<const Output*> Outputs::ready() const {
    std::vector<const Output*> result;
    for (const auto& output : outputs_)
        if (output->done) result.push_back(output.get());
    return result;
}

// Unlike ready(), this also finds an output whose description is not complete yet.
const Output* Outputs::find(wl_output* wlOutput) const {
    for (const auto& output : outputs_)
        if (output->output == wlOutput) return output.get();
    return nullptr;
}

const Output* Outputs::at(Point point) const {
    const std::vector<Monitor> all = monitors();
    const Monitor* nearest = MonitorNearest(all, point);
    if (nearest == nullptr) return nullptr;
    const std::vector<const Output*> outputs = ready();
    // The nearest monitor's index serves for `outputs` too, because monitors() makes one entry per
    // ready() output in the same order. Skipping or sorting in either one would return the wrong
    // output.
    return outputs[static_cast<std::size_t>(nearest - all.data())];
}

Rect Outputs::virtualScreen() const {
    Rect screen;
    bool first = true;
    for (const Output* output : ready()) {
        const Rect area = ProgramArea(output->place);
        // The first area replaces the default Rect instead of being united with it.
        screen = first ? area : screen.united(area);
        first = false;
    }
    return screen;
}

std::vector<Monitor> Outputs::monitors() const {
    std::vector<Monitor> result;
    for (const Output* output : ready()) {
        Monitor monitor;
        monitor.area = ProgramArea(output->place);
        // The first ready output counts as the primary one.
        monitor.primary = result.empty();
        monitor.dpi = 96 * std::max(output->place.scale, 1);
        result.push_back(monitor);
    }
    return result;
}

// Gives 1 while no output is ready.
int Outputs::scale() const {
    int scale = 1;
    for (const Output* output : ready())
        scale = std::max(scale, output->place.scale);
    return scale;
}

}  // namespace huevista::wayland
