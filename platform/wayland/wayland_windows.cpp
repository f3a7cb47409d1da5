#include "platform/wayland/wayland_windows.h"

#include <algorithm>
#include <cstring>

#include "platform/wayland/placement.h"
#include "wlr-layer-shell-unstable-v1-client.h"

namespace huevista::wayland {

namespace {

// A window's surface is at most this many pictures ahead of the compositor; a further one
// waits for a buffer to come back.
constexpr std::size_t kMaxBuffers = 3;

constexpr std::uint32_t kXrgb8888 = WL_SHM_FORMAT_XRGB8888;

int RoundUp(int value, int multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

// Where a kind of window lives. Layers order surfaces, but the order within one layer is
// left to the compositor (sway 1.7 keeps a panel moved into the overlay's layer below the
// overlay), so a window that must stay above another goes to a higher layer: the overlay
// covers the screen from the top layer, and during a pick the panel is moved up to the
// overlay layer (set_layer) rather than made a subsurface of the overlay, which would tie it
// to one output and to the overlay's lifetime. Tool tips are above everything.
std::uint32_t LayerOf(WindowKind kind) {
    return kind == WindowKind::ToolTip ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY
                                       : ZWLR_LAYER_SHELL_V1_LAYER_TOP;
}

}  // namespace

Windows::~Windows() {
    for (auto& [handle, window] : windows_)
        unmap(*window);
}

Windows::Window* Windows::get(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowHandle Windows::create(const WindowOptions& options) {
    auto window = std::make_unique<Window>();
    window->handle = next_++;
    window->kind = options.kind;
    window->bounds = options.bounds;
    window->title = options.title;
    window->layer = LayerOf(options.kind);
    const WindowHandle handle = window->handle;
    windows_[handle] = std::move(window);
    return handle;
}

void Windows::destroy(WindowHandle handle) {
    Window* window = get(handle);
    if (window == nullptr) return;
    unmap(*window);
    if (overlay_ == handle || aboveOverlay_ == handle) overlay_ = aboveOverlay_ = 0;
    windows_.erase(handle);
}

void Windows::show(WindowHandle handle) {
    Window* window = get(handle);
    if (window == nullptr || window->shown) return;
    window->shown = true;
    window->dialog = window->kind == WindowKind::AlwaysOnTop &&
                     std::any_of(windows_.begin(), windows_.end(), [window](const auto& other) {
                         return other.second.get() != window && other.second->shown &&
                                other.second->kind == WindowKind::AlwaysOnTop;
                     });
    window->layer = layerFor(*window);
    map(*window);
    if (Window* above = handle == overlay_ ? get(aboveOverlay_) : nullptr; above != nullptr)
        setLayer(*above, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY);
}

// A window shown later is above those shown before, as a dialog is above the window it
// was opened from; layer-shell has two layers above ordinary windows, so an always-on-top
// window shown while another is in the top layer goes to the overlay layer. Back during a
// pick, the window that stays above the overlay goes straight into the layer above it.
// (A dialog opened during a pick shares that layer with the panel, where sway 1.7 draws
// the newer surface below the older.)
std::uint32_t Windows::layerFor(const Window& window) const {
    const Window* overlay = window.handle == aboveOverlay_ ? get(overlay_) : nullptr;
    if (overlay != nullptr && overlay->shown) return ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    if (window.kind == WindowKind::AlwaysOnTop)
        for (const auto& [handle, other] : windows_)
            if (other.get() != &window && other->shown && other->kind == WindowKind::AlwaysOnTop &&
                other->layer == ZWLR_LAYER_SHELL_V1_LAYER_TOP)
                return ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    return LayerOf(window.kind);
}

void Windows::hide(WindowHandle handle) {
    Window* window = get(handle);
    if (window == nullptr || !window->shown) return;
    window->shown = false;
    // Its surfaces go, and the keyboard with them.
    window->activating = window->focused = false;
    unmap(*window);
    // The pick is over: the panel goes back among the ordinary layer surfaces.
    if (Window* above = handle == overlay_ ? get(aboveOverlay_) : nullptr; above != nullptr)
        setLayer(*above, LayerOf(above->kind));
    wl_display_flush(connection_.display());
}

void Windows::map(Window& window) {
    if (window.kind == WindowKind::Overlay) {
        for (const Outputs::Output* output : outputs_.ready()) {
            const Rect area = ProgramArea(output->place).intersected(window.bounds);
            if (!area.empty()) addPart(window, *output, area);
        }
    } else if (const Outputs::Output* output = outputs_.at(window.bounds.topLeft())) {
        addPart(window, *output, window.bounds);
    }
    wl_display_flush(connection_.display());
}

void Windows::unmap(Window& window) {
    for (auto& part : window.parts) {
        if (part->layer != nullptr) zwlr_layer_surface_v1_destroy(part->layer);
        if (part->surface != nullptr) wl_surface_destroy(part->surface);
    }
    window.parts.clear();
}

void Windows::addPart(Window& window, const Outputs::Output& output, const Rect& area) {
    static const zwlr_layer_surface_v1_listener listener = {&Windows::Configure, &Windows::Closed};
    auto part = std::make_unique<Part>();
    part->window = &window;
    part->owner = this;
    part->output = output.output;
    part->area = area;
    part->scale = std::max(output.place.scale, 1);
    part->surface = wl_compositor_create_surface(connection_.compositor());
    part->layer = zwlr_layer_shell_v1_get_layer_surface(connection_.layerShell(), part->surface,
                                                        output.output, window.layer, "huevista");
    zwlr_layer_surface_v1_add_listener(part->layer, &listener, part.get());
    if (window.kind == WindowKind::Overlay) {
        zwlr_layer_surface_v1_set_anchor(part->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                          ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                          ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(part->layer, -1);
    } else {
        zwlr_layer_surface_v1_set_anchor(
            part->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
        // Placed where the program says, whatever panels keep for themselves.
        zwlr_layer_surface_v1_set_exclusive_zone(part->layer, -1);
    }
    if (window.kind == WindowKind::ToolTip) {
        // The pointer passes through a tool tip: its input region is empty.
        wl_region* none = wl_compositor_create_region(connection_.compositor());
        wl_surface_set_input_region(part->surface, none);
        wl_region_destroy(none);
    } else if (window.kind != WindowKind::Overlay) {
        zwlr_layer_surface_v1_set_keyboard_interactivity(part->layer, keyboardOf(window));
    }
    placePart(*part);
    // The first commit carries no buffer: the compositor answers with a configure.
    wl_surface_commit(part->surface);
    part->waiting = !window.content.empty();
    window.parts.push_back(std::move(part));
}

// With on_demand (layer-shell 4) a window has the keyboard when the user clicks it, as
// ordinary windows have it, and the compositor may give it at once to one that maps. Older
// compositors know only none and exclusive, which keeps every key from all other programs
// while the surface shows: only a window shown in front of another of the program's (the
// About window, which is modal and closes with Esc) takes it so; the panel, which shows for
// the program's whole life, gets no keys there.
std::uint32_t Windows::keyboardOf(const Window& window) const {
    if (connection_.layerShellVersion() >=
        ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION)
        return ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND;
    return window.dialog ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                         : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
}

// A layer surface cannot ask for the keyboard, but one that turns exclusive gets it from
// the compositor, and keeps it when it turns back to on_demand (sway, labwc and Hyprland do
// so): the window is exclusive until the keyboard enters it. Without on_demand only the
// exclusive window has the keyboard anyway.
void Windows::activate(WindowHandle handle) {
    Window* window = get(handle);
    if (window == nullptr || !window->shown || window->kind == WindowKind::Overlay ||
        window->kind == WindowKind::ToolTip || window->activating || window->focused ||
        connection_.layerShellVersion() <
            ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION)
        return;
    window->activating = true;
    for (auto& part : window->parts) {
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            part->layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        wl_surface_commit(part->surface);
    }
    wl_display_flush(connection_.display());
}

void Windows::keyboardEntered(WindowHandle handle) {
    for (auto& [each, window] : windows_) {
        window->focused = each == handle;
        if (each != handle || !window->activating) continue;
        window->activating = false;
        for (auto& part : window->parts) {
            zwlr_layer_surface_v1_set_keyboard_interactivity(part->layer, keyboardOf(*window));
            wl_surface_commit(part->surface);
        }
    }
    wl_display_flush(connection_.display());
}

void Windows::placePart(Part& part) const {
    const Window& window = *part.window;
    if (window.kind == WindowKind::Overlay) return;
    const Outputs::Output* output = outputs_.find(part.output);
    const Rect outputArea = output != nullptr ? ProgramArea(output->place) : Rect{};
    const Margins margins = MarginsFor(window.bounds.topLeft(), outputArea, part.scale);
    zwlr_layer_surface_v1_set_size(
        part.layer,
        static_cast<std::uint32_t>(RoundUp(window.bounds.width(), part.scale) / part.scale),
        static_cast<std::uint32_t>(RoundUp(window.bounds.height(), part.scale) / part.scale));
    zwlr_layer_surface_v1_set_margin(part.layer, margins.top, 0, 0, margins.left);
}

void Windows::Configure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial,
                        std::uint32_t, std::uint32_t) {
    auto* part = static_cast<Part*>(data);
    zwlr_layer_surface_v1_ack_configure(surface, serial);
    const bool first = !part->configured;
    part->configured = true;
    // Any other configure repeats the size the window set: the ack goes with the next
    // picture. (sway 1.7 answers a commit of any layer surface with a configure of every
    // surface on the output, so a commit for each would bounce between the windows.)
    if (first || part->waiting) part->owner->commit(*part);
}

// The compositor took the surface away (its output went, say): the window shows no more
// there until it is shown again.
void Windows::Closed(void* data, zwlr_layer_surface_v1*) {
    auto* part = static_cast<Part*>(data);
    part->configured = false;
    part->waiting = false;
}

void Windows::commit(Part& part) {
    const Window& window = *part.window;
    if (!part.configured || window.content.empty()) {
        part.waiting = !window.content.empty();
        return;
    }
    const int width = RoundUp(part.area.width(), part.scale);
    const int height = RoundUp(part.area.height(), part.scale);
    ShmBuffer* free = nullptr;
    for (auto& buffer : part.buffers)
        if (!buffer->busy && buffer->fits(width, height, width * 4, kXrgb8888)) free = buffer.get();
    if (free == nullptr) {
        // Buffers of an old size are dropped once the compositor is done with them.
        part.buffers.erase(std::remove_if(part.buffers.begin(), part.buffers.end(),
                                          [&](const auto& buffer) {
                                              return !buffer->busy &&
                                                     !buffer->fits(width, height, width * 4,
                                                                   kXrgb8888);
                                          }),
                           part.buffers.end());
        if (part.buffers.size() >= kMaxBuffers) {
            part.waiting = true;
            return;
        }
        auto buffer = ShmBuffer::Create(connection_.shm(), width, height, width * 4, kXrgb8888);
        if (!buffer) return;
        free = buffer.get();
        part.buffers.push_back(std::move(buffer));
    }
    // The part's share of the window's picture, in the buffer's coordinates.
    const Point offset{part.area.left - window.bounds.left, part.area.top - window.bounds.top};
    std::memset(free->data(), 0, static_cast<std::size_t>(free->stride()) * height);
    for (int y = 0; y < part.area.height(); ++y) {
        const int row = y + offset.y;
        if (row < 0 || row >= window.content.height()) continue;
        const int columns = std::min(part.area.width(), window.content.width() - offset.x);
        if (columns <= 0 || offset.x < 0) continue;
        std::memcpy(free->data() + static_cast<std::ptrdiff_t>(y) * free->stride(),
                    window.content.row(row) + offset.x, static_cast<std::size_t>(columns) * 4);
    }
    free->busy = true;
    part.waiting = false;
    wl_surface_set_buffer_scale(part.surface, part.scale);
    wl_surface_attach(part.surface, free->buffer(), 0, 0);
    wl_surface_damage_buffer(part.surface, 0, 0, width, height);
    wl_surface_commit(part.surface);
}

void Windows::commitWaiting() {
    for (auto& [handle, window] : windows_)
        for (auto& part : window->parts)
            if (part->waiting) commit(*part);
}

void Windows::move(WindowHandle handle, Point topLeft, EventQueue& queue, bool keepSurface) {
    Window* window = get(handle);
    if (window == nullptr) return;
    const bool moved = topLeft != window->bounds.topLeft();
    window->bounds = Rect::FromSize(topLeft, window->bounds.size());
    if (window->shown) {
        const Outputs::Output* output = outputs_.at(topLeft);
        if (window->kind == WindowKind::Overlay || window->parts.size() != 1 ||
            (!keepSurface &&
             (output == nullptr || output->output != window->parts.front()->output))) {
            // Onto another output: a surface belongs to one, so it is made anew there.
            unmap(*window);
            map(*window);
        } else {
            Part& part = *window->parts.front();
            part.area = window->bounds;
            placePart(part);
            wl_surface_commit(part.surface);
            wl_display_flush(connection_.display());
        }
    }
    if (!moved) return;
    Event event;
    event.type = EventType::Moved;
    event.window = handle;
    event.position = topLeft;
    queue.push(event);
}

void Windows::resize(WindowHandle handle, Size size) {
    Window* window = get(handle);
    if (window == nullptr || size == window->bounds.size()) return;
    window->bounds = Rect::FromSize(window->bounds.topLeft(), size);
    if (!window->shown) return;
    if (window->kind == WindowKind::Overlay) {
        unmap(*window);
        map(*window);
        return;
    }
    for (auto& part : window->parts) {
        part->area = window->bounds;
        placePart(*part);
    }
}

Point Windows::position(WindowHandle handle) const {
    const Window* window = get(handle);
    return window != nullptr ? window->bounds.topLeft() : Point{};
}

Rect Windows::bounds(WindowHandle handle) const {
    const Window* window = get(handle);
    return window != nullptr ? window->bounds : Rect{};
}

void Windows::present(WindowHandle handle, const Bitmap& content, const Rect& dirty) {
    Window* window = get(handle);
    if (window == nullptr) return;
    if (window->content.size() != content.size()) {
        window->content.resize(content.width(), content.height());
        window->content.copyFrom(content, {0, 0});
    } else {
        const Rect area = dirty.intersected(content.bounds());
        for (int y = area.top; y < area.bottom; ++y)
            std::copy(content.row(y) + area.left, content.row(y) + area.right,
                      window->content.row(y) + area.left);
    }
    for (auto& part : window->parts)
        commit(*part);
    wl_display_flush(connection_.display());
}

void Windows::placeOverlayBelow(WindowHandle overlay, WindowHandle above) {
    overlay_ = overlay;
    aboveOverlay_ = above;
    Window* overlayWindow = get(overlay);
    Window* aboveWindow = get(above);
    if (overlayWindow != nullptr && overlayWindow->shown && aboveWindow != nullptr)
        setLayer(*aboveWindow, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY);
}

void Windows::setLayer(Window& window, std::uint32_t layer) {
    if (window.layer == layer) return;
    window.layer = layer;
    if (!window.shown) return;
    if (connection_.layerShellVersion() >= ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION) {
        for (auto& part : window.parts) {
            zwlr_layer_surface_v1_set_layer(part->layer, layer);
            wl_surface_commit(part->surface);
        }
    } else {
        // An old compositor: the surface is made anew in the layer.
        unmap(window);
        map(window);
    }
    wl_display_flush(connection_.display());
}

void Windows::replace() {
    for (auto& [handle, window] : windows_) {
        if (!window->shown) continue;
        unmap(*window);
        map(*window);
    }
}

void Windows::reportDpi(int dpi, EventQueue& queue) const {
    for (const auto& [handle, window] : windows_) {
        Event changed;
        changed.type = EventType::DpiChanged;
        changed.window = handle;
        changed.position = window->bounds.topLeft();
        changed.dpi = dpi;
        queue.push(changed);
    }
}

std::optional<Windows::Hit> Windows::find(wl_surface* surface) const {
    for (const auto& [handle, window] : windows_)
        for (const auto& part : window->parts)
            if (part->surface == surface) return Hit{handle, part->area.topLeft(), part->scale};
    return std::nullopt;
}

}  // namespace huevista::wayland
