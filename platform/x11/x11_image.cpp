// Bitmaps and server images: MIT-SHM segments (XShmCreateImage, XShmAttach) as Bitmap
// storage, and plain XPutImage/XGetImage transfers with conversion through the visual's
// colour masks for servers whose pixels are not 0x00RRGGBB.

#include "platform/x11/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace huevista::x11 {
namespace {

int ShiftOf(unsigned long mask) {
    return mask ? std::countr_zero(mask) : 0;
}

// One colour channel of a server pixel in 8 bits. A channel of 8 bits or more gives its
// top 8: servers store an 8-bit value in a wider channel by shifting it up, with its own
// top bits repeated below or with the value scaled, and the top 8 bits are the value in
// each case. A narrower channel reads as the server reports it (XQueryColor): scaled to
// 16 bits, truncated, then its top 8 bits.
Pixel Channel(unsigned long value, unsigned long mask) {
    if (!mask) return 0;
    const int shift = ShiftOf(mask);
    const unsigned long maximum = mask >> shift;
    const unsigned long channel = (value & mask) >> shift;
    const int bits = std::bit_width(maximum);
    if (bits >= 8) return static_cast<Pixel>(channel >> (bits - 8));
    return static_cast<Pixel>(channel * 0xFFFF / maximum >> 8);
}

// An 8-bit value in a channel of the mask's width: wider channels repeat the value's top
// bits below it, as servers do, so full stays full; narrower ones are scaled, rounded.
unsigned long ToChannel(Pixel eightBit, unsigned long mask) {
    if (!mask) return 0;
    const int shift = ShiftOf(mask);
    const unsigned long maximum = mask >> shift;
    const int bits = std::bit_width(maximum);
    if (bits < 8) return ((eightBit * maximum + 127) / 255) << shift;
    unsigned long channel = 0;
    for (int filled = 0; filled < bits; filled += 8)
        channel = (channel << 8) | eightBit;
    const int extra = ((bits + 7) / 8) * 8 - bits;
    return (channel >> extra) << shift;
}

int BitsPerPixelOf(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

}  // namespace

int HostByteOrder() {
    return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

PixelFormat PixelFormat::Of(Display* display, Visual* visual, int depth) {
    PixelFormat format;
    format.redMask = visual->red_mask;
    format.greenMask = visual->green_mask;
    format.blueMask = visual->blue_mask;
    format.bitsPerPixel = BitsPerPixelOf(display, depth);
    format.byteOrder = ImageByteOrder(display);
    format.direct = format.bitsPerPixel == 32 && format.redMask == 0xFF0000 &&
                    format.greenMask == 0xFF00 && format.blueMask == 0xFF &&
                    format.byteOrder == HostByteOrder();
    return format;
}

Pixel PixelFormat::toPixel(unsigned long value) const {
    return Channel(value, redMask) << 16 | Channel(value, greenMask) << 8 |
           Channel(value, blueMask);
}

unsigned long PixelFormat::fromPixel(Pixel pixel) const {
    return ToChannel((pixel >> 16) & 0xFF, redMask) | ToChannel((pixel >> 8) & 0xFF, greenMask) |
           ToChannel(pixel & 0xFF, blueMask);
}

std::unique_ptr<ShmStorage> ShmStorage::Create(const std::shared_ptr<Connection>& connection,
                                               Size size) {
    if (!connection->shmAvailable() || size.width <= 0 || size.height <= 0) return nullptr;
    Display* display = connection->display();
    const PixelFormat format = PixelFormat::Of(display, connection->visual(), connection->depth());
    if (!format.direct) return nullptr;

    const ShmLibrary& shm = connection->shm();
    XShmSegmentInfo info{};
    XImage* image = shm.XShmCreateImage(
        display, connection->visual(), static_cast<unsigned>(connection->depth()), ZPixmap, nullptr,
        &info, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    if (!image) return nullptr;
    if (image->bits_per_pixel != 32 || image->bytes_per_line % 4 != 0) {
        XDestroyImage(image);
        return nullptr;
    }
    const auto bytes =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
    info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    if (info.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(info.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    image->data = info.shmaddr;
    info.readOnly = False;

    ErrorTrap trap(display);
    shm.XShmAttach(display, &info);
    const bool attached = trap.finish() == Success;
    // Marked for removal now that both sides hold it: it goes away with the last detach,
    // even if the program is killed.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        connection->markShmUnusable();
        shmdt(info.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    return std::unique_ptr<ShmStorage>(new ShmStorage(connection, image, info));
}

ShmStorage::ShmStorage(std::shared_ptr<Connection> connection, XImage* image, XShmSegmentInfo info)
    : connection_(std::move(connection)), image_(image), info_(info) {
    // The image finds its segment through this pointer; it must outlive Create's copy.
    image_->obdata = reinterpret_cast<char*>(&info_);
    pixels = reinterpret_cast<Pixel*>(image->data);
    width = image->width;
    height = image->height;
    stride = image->bytes_per_line / 4;
}

ShmStorage::~ShmStorage() {
    connection_->shm().XShmDetach(connection_->display(), &info_);
    XFlush(connection_->display());
    image_->data = nullptr;
    XDestroyImage(image_);
    shmdt(info_.shmaddr);
}

ShmStorage* SharedImageOf(const Bitmap& bitmap, const Connection& connection) {
    auto* storage = dynamic_cast<ShmStorage*>(const_cast<PixelStorage*>(bitmap.storage()));
    return storage && storage->connection() == &connection ? storage : nullptr;
}

void CopyImageToBitmap(XImage* image, const PixelFormat& format, Bitmap& target) {
    target.resize(image->width, image->height);
    const bool sameLayout =
        format.direct && image->bits_per_pixel == 32 && image->byte_order == HostByteOrder();
    for (int y = 0; y < image->height; ++y) {
        Pixel* row = target.row(y);
        if (sameLayout) {
            std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(image->width) * sizeof(Pixel));
            continue;
        }
        for (int x = 0; x < image->width; ++x)
            row[x] = format.toPixel(XGetPixel(image, x, y));
    }
}

void PutBitmap(Display* display, Drawable drawable, GC gc, Visual* visual, int depth,
               const PixelFormat& format, const Bitmap& content, const Rect& area) {
    const Rect clipped = area.intersected(content.bounds());
    if (clipped.empty()) return;
    const auto width = static_cast<unsigned>(clipped.width());
    const auto height = static_cast<unsigned>(clipped.height());
    if (format.bitsPerPixel == 32 && format.redMask == 0xFF0000 && format.greenMask == 0xFF00 &&
        format.blueMask == 0xFF) {
        // The bitmap's own memory, described in the host's byte order; Xlib swaps bytes
        // itself if the server wants the other order.
        auto* data = const_cast<char*>(reinterpret_cast<const char*>(content.row(0)));
        XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                     data, static_cast<unsigned>(content.width()),
                                     static_cast<unsigned>(content.height()), 32,
                                     content.stride() * static_cast<int>(sizeof(Pixel)));
        if (!image) return;
        image->byte_order = HostByteOrder();
        XPutImage(display, drawable, gc, image, clipped.left, clipped.top, clipped.left,
                  clipped.top, width, height);
        image->data = nullptr;
        XDestroyImage(image);
        return;
    }
    // Any other layout: build the server's pixels one by one.
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 width, height, 32, 0);
    if (!image) return;
    image->data =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    for (int y = 0; y < clipped.height(); ++y) {
        const Pixel* row = content.row(clipped.top + y) + clipped.left;
        for (int x = 0; x < clipped.width(); ++x)
            XPutPixel(image, x, y, format.fromPixel(row[x]));
    }
    XPutImage(display, drawable, gc, image, 0, 0, clipped.left, clipped.top, width, height);
    XDestroyImage(image);  // frees the malloc'd pixels too
}

}  // namespace huevista::x11
