/*
 * Opens the display, collects the compositor's globals through registry callbacks and then drives
 * the event loop on that socket. Open runs one roundtrip, during which Global binds what it
 * recognises, and only then checks the required globals. Outputs announced in that roundtrip wait
 * in pendingOutputs_ until bindOutputs hands them over; later ones go straight to the callback.
 * After that, wait blocks for input and dispatches it, while dispatchPending does the same work
 * without blocking. A false from either means the connection cannot be used further.
 */
#include "platform/wayland/wayland_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/wayland/wayland_library.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace huevista::wayland {

namespace {

// The versions this backend speaks: higher ones the compositor offers are not used.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kOutputVersion = 3;
constexpr std::uint32_t kDataDeviceVersion = 3;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kScreencopyVersion = 3;
constexpr std::uint32_t kXdgOutputVersion = 3;

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    // Binding a version above the offered one is a protocol error, hence the minimum: a seat
    // offered at 9 is bound at 5, an output offered at 2 stays at 2.
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

// Takes ownership of the display, which the destructor disconnects.
Connection::Connection(wl_display* display) : display_(display) {}

std::unique_ptr<Connection> Connection::Open(std::string& error) {
    if (!LoadClientLibrary(error)) return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        error = "cannot connect to the Wayland compositor";
        return nullptr;
    }
    // From here on each early return destroys the connection, which releases the globals bound so
    // far and disconnects the display.
    std::unique_ptr<Connection> connection(new Connection(display));
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const wl_registry_listener listener = {&Connection::Global, &Connection::GlobalRemove};
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &listener, connection.get());
    // The globals are announced before the roundtrip's reply, so once it returns, a member that is
    // still null means the compositor lacks that global.
    if (wl_display_roundtrip(display) < 0) {
        error = "the Wayland compositor closed the connection";
        return nullptr;
    }
    if (connection->layerShell_ == nullptr) {
        error = "the Wayland compositor offers no layer-shell (zwlr_layer_shell_v1)";
        return nullptr;
    }
    if (connection->screencopy_ == nullptr) {
        error = "the Wayland compositor offers no screen copy (zwlr_screencopy_manager_v1)";
        return nullptr;
    }
    if (connection->compositor_ == nullptr || connection->shm_ == nullptr) {
        error = "the Wayland compositor offers no wl_compositor or wl_shm";
        return nullptr;
    }
    // The backend will run: the cursor and keyboard libraries too.
    if (!LoadLibraries(error)) return nullptr;
    return connection;
}

// The proxies go first, since they belong to the display and must not be used after the
// disconnect.
Connection::~Connection() {
    if (screencopy_ != nullptr) zwlr_screencopy_manager_v1_destroy(screencopy_);
    if (layerShell_ != nullptr) {
        // The destroy request exists only from version 3 on; below that just the client's proxy is
        // freed, without telling the compositor.
        if (layerShellVersion_ >= 3)
            zwlr_layer_shell_v1_destroy(layerShell_);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell_));
    }
    if (xdgOutputManager_ != nullptr) zxdg_output_manager_v1_destroy(xdgOutputManager_);
    if (dataDeviceManager_ != nullptr) wl_data_device_manager_destroy(dataDeviceManager_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

void Connection::Global(void* data, wl_registry* registry, std::uint32_t name,
                        const char* interface, std::uint32_t version) {
    auto* self = static_cast<Connection*>(data);
    const std::string_view which = interface;
    if (which == wl_compositor_interface.name) {
        self->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                                kCompositorVersion);
    } else if (which == wl_shm_interface.name) {
        self->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (which == wl_seat_interface.name && self->seat_ == nullptr) {
        // The first seat announced is kept; further ones are ignored.
        self->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
    } else if (which == wl_data_device_manager_interface.name) {
        self->dataDeviceManager_ = Bind<wl_data_device_manager>(
            registry, name, &wl_data_device_manager_interface, version, kDataDeviceVersion);
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        // The same minimum that Bind computes, kept so that callers can tell which requests and
        // events exist.
        self->layerShellVersion_ = std::min(version, kLayerShellVersion);
        self->layerShell_ = Bind<zwlr_layer_shell_v1>(
            registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (which == zwlr_screencopy_manager_v1_interface.name) {
        self->screencopyVersion_ = std::min(version, kScreencopyVersion);
        self->screencopy_ = Bind<zwlr_screencopy_manager_v1>(
            registry, name, &zwlr_screencopy_manager_v1_interface, version, kScreencopyVersion);
    } else if (which == zxdg_output_manager_v1_interface.name) {
        self->xdgOutputManager_ = Bind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, kXdgOutputVersion);
    } else if (which == wl_output_interface.name) {
        // outputAdded is still empty during Open's roundtrip, so those outputs are stored unbound,
        // with the name and version needed to bind them later.
        if (self->outputAdded)
            self->outputAdded(
                Bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion),
                name);
        else
            self->pendingOutputs_.push_back({name, version});
    }
}

// The name may be that of any global, not just an output, so outputRemoved must cope with names it
// does not know.
void Connection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<Connection*>(data);
    if (self->outputRemoved) self->outputRemoved(name);
}

// outputAdded must be set, as calling an empty std::function throws. Clearing the list keeps a
// second call from binding the same outputs twice.
void Connection::bindOutputs() {
    for (const Announced& output : pendingOutputs_)
        outputAdded(Bind<wl_output>(registry_, output.name, &wl_output_interface, output.version,
                                    kOutputVersion),
                    output.name);
    pendingOutputs_.clear();
}

bool Connection::dispatchPending() {
    if (wl_display_dispatch_pending(display_) < 0) return false;
    // EAGAIN means the socket is full for now: the rest stays queued for a later flush, and the
    // connection is fine.
    return wl_display_flush(display_) >= 0 || errno == EAGAIN;
}

bool Connection::wait(int milliseconds, std::initializer_list<int> otherFds) {
    // prepare_read fails while events are still queued, so they are dispatched until the queue is
    // empty. Without this, poll could sleep although there is work to do.
    while (wl_display_prepare_read(display_) != 0)
        if (wl_display_dispatch_pending(display_) < 0) return false;
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        // A successful prepare_read must be followed by either a read or a cancel, on every path
        // out.
        wl_display_cancel_read(display_);
        return false;
    }
    // One place for the display and three for other descriptors; more than three are left out.
    pollfd fds[4] = {{wl_display_get_fd(display_), POLLIN, 0}};
    nfds_t count = 1;
    for (int fd : otherFds)  // poll skips negative descriptors
        if (count < std::size(fds)) fds[count++] = {fd, POLLIN, 0};
    const int ready = poll(fds, count, milliseconds);
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
        // read_events also ends the prepared read, so no cancel is needed even when it fails.
        if (wl_display_read_events(display_) < 0) return false;
    } else {
        // Reached on a timeout, when only another descriptor is ready, or when poll fails, for
        // example interrupted by a signal; the last does not count as a lost connection.
        wl_display_cancel_read(display_);
        if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)) != 0) return false;
    }
    // read_events only queues the events; the listeners run here.
    return wl_display_dispatch_pending(display_) >= 0;
}

}  // namespace huevista::wayland
