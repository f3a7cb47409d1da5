// Screen queries and capture.
// - capture: XShmGetImage of the root straight into the target Bitmap's shared memory
//   (MIT-SHM), reused from one capture to the next; XGetImage where MIT-SHM is missing
//   (a remote display) or the visual's pixels are not 0x00RRGGBB.

#include "platform/x11/x11_screen.h"

namespace huevista::x11 {
namespace {

// Bitmaps of a full screen's order (the overlay's) go to the server through shared
// memory, which saves copying megabytes over the socket at each showing; smaller ones (a
// panel, a dialog) in the program's own memory with XPutImage, which costs little at
// their size, so that neither MIT-SHM nor its library is needed for the first window.
constexpr long long kSharedFromPixels = 1024 * 1024;

}  // namespace

Screen::Screen(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)),
      format_(
          PixelFormat::Of(connection_->display(), connection_->visual(), connection_->depth())) {}

Size Screen::desktopSize() const {
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // Asked each time: the screen may have been resized since we connected.
    XGetGeometry(connection_->display(), connection_->root(), &root, &x, &y, &width, &height,
                 &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

Size Screen::sizeAtConnection() const {
    Display* display = connection_->display();
    return {DisplayWidth(display, connection_->screen()),
            DisplayHeight(display, connection_->screen())};
}

Point Screen::pointerPosition() const {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(connection_->display(), connection_->root(), &root, &child, &rootX, &rootY,
                       &windowX, &windowY, &buttons))
        return {};
    return {rootX, rootY};
}

Bitmap Screen::createBitmap(Size size) {
    if (static_cast<long long>(size.width) * size.height >= kSharedFromPixels)
        if (auto shared = ShmStorage::Create(connection_, size)) return Bitmap(std::move(shared));
    return Bitmap(size.width, size.height);
}

bool Screen::capture(const Rect& area, Bitmap& target) {
    const Rect clamped = area.intersected(virtualScreen());
    const bool captured =
        !clamped.empty() && (captureShared(clamped, target) || captureCopy(clamped, target));
    if (!captured) target = Bitmap();
    return captured;
}

bool Screen::captureShared(const Rect& area, Bitmap& target) {
    if (!format_.direct || !connection_->shmAvailable()) return false;
    ShmStorage* storage = SharedImageOf(target, *connection_);
    if (!storage || storage->width != area.width() || storage->height != area.height()) {
        auto fresh = ShmStorage::Create(connection_, area.size());
        if (!fresh) return false;
        storage = fresh.get();
        target = Bitmap(std::move(fresh));
    }
    ErrorTrap trap(connection_->display());
    const Status status =
        connection_->shm().XShmGetImage(connection_->display(), connection_->root(),
                                        storage->image(), area.left, area.top, AllPlanes);
    return trap.finish() == Success && status;
}

bool Screen::captureCopy(const Rect& area, Bitmap& target) {
    ErrorTrap trap(connection_->display());
    XImage* image = XGetImage(connection_->display(), connection_->root(), area.left, area.top,
                              static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    trap.finish();
    if (!image) return false;
    CopyImageToBitmap(image, format_, target);
    XDestroyImage(image);
    return true;
}

}  // namespace huevista::x11
