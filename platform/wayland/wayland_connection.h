#pragma once

// The connection to the compositor and the globals it offers: one registry, read once at
// start (outputs also later, as they come and go).

#include <wayland-client.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;

namespace huevista::wayland {

class Connection {
  public:
    // Null, with the reason in `error`, when the Wayland libraries cannot be opened
    // (wayland_library.h), there is no compositor or it lacks layer-shell or screen-copy.
    static std::unique_ptr<Connection> Open(std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* display() const { return display_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_shm* shm() const { return shm_; }
    wl_seat* seat() const { return seat_; }
    wl_data_device_manager* dataDeviceManager() const { return dataDeviceManager_; }
    zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
    unsigned layerShellVersion() const { return layerShellVersion_; }
    zwlr_screencopy_manager_v1* screencopy() const { return screencopy_; }
    unsigned screencopyVersion() const { return screencopyVersion_; }
    zxdg_output_manager_v1* xdgOutputManager() const { return xdgOutputManager_; }

    // Told of each wl_output as it comes (bound) and goes (by its registry name).
    std::function<void(wl_output*, std::uint32_t name)> outputAdded;
    std::function<void(std::uint32_t name)> outputRemoved;
    // Binds the outputs announced so far to outputAdded; call once it is set.
    void bindOutputs();

    // Reads what the compositor sent, waiting up to `milliseconds` (-1: no limit) for it
    // or for one of `otherFds` (a negative one is left out) to become readable, and
    // dispatches it. False when the connection is lost.
    bool wait(int milliseconds, std::initializer_list<int> otherFds = {});
    // Dispatches what has been read and sends what is queued, without waiting.
    bool dispatchPending();
    bool roundtrip() { return wl_display_roundtrip(display_) >= 0; }

  private:
    explicit Connection(wl_display* display);
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_data_device_manager* dataDeviceManager_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    unsigned layerShellVersion_ = 0;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    unsigned screencopyVersion_ = 0;
    zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
    // Outputs announced before anyone listened: (name, version).
    struct Announced {
        std::uint32_t name;
        std::uint32_t version;
    };
    std::vector<Announced> pendingOutputs_;
};

}  // namespace huevista::wayland
