#pragma once

// Pixels between Bitmaps and the server: the visual's pixel layout, bitmap storage shared
// with the server through MIT-SHM, and conversion for layouts other than 0x00RRGGBB.

#include <memory>

#include "platform/bitmap.h"
#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

// How the server lays out a pixel of the default visual in a ZPixmap image.
struct PixelFormat {
    unsigned long redMask = 0;
    unsigned long greenMask = 0;
    unsigned long blueMask = 0;
    int bitsPerPixel = 0;
    int byteOrder = LSBFirst;
    // 32-bit pixels in 0x00RRGGBB in the host's byte order: the server's bytes are a
    // Bitmap's bytes, so nothing needs converting.
    bool direct = false;

    static PixelFormat Of(Display* display, Visual* visual, int depth);
    Pixel toPixel(unsigned long value) const;
    unsigned long fromPixel(Pixel pixel) const;
};

int HostByteOrder();

// A Bitmap's memory that is also a shared-memory XImage: the server captures into it and
// presents from it without a copy through the socket.
class ShmStorage final : public PixelStorage {
  public:
    // Null when MIT-SHM cannot be used (a remote display, no segments left) or the
    // visual's pixels are not laid out as a Bitmap's.
    static std::unique_ptr<ShmStorage> Create(const std::shared_ptr<Connection>& connection,
                                              Size size);
    ~ShmStorage() override;
    ShmStorage(const ShmStorage&) = delete;
    ShmStorage& operator=(const ShmStorage&) = delete;

    XImage* image() const { return image_; }
    const Connection* connection() const { return connection_.get(); }

  private:
    ShmStorage(std::shared_ptr<Connection> connection, XImage* image, XShmSegmentInfo info);

    std::shared_ptr<Connection> connection_;
    XImage* image_;
    XShmSegmentInfo info_;
};

// The storage behind `bitmap` when it is a shared image of this connection.
ShmStorage* SharedImageOf(const Bitmap& bitmap, const Connection& connection);

// Copies a whole server image into `target`, which takes the image's size.
void CopyImageToBitmap(XImage* image, const PixelFormat& format, Bitmap& target);

// Sends `area` of `content` to `drawable` at the same coordinates, through a temporary
// image that borrows the bitmap's memory when the layouts agree.
void PutBitmap(Display* display, Drawable drawable, GC gc, Visual* visual, int depth,
               const PixelFormat& format, const Bitmap& content, const Rect& area);

}  // namespace huevista::x11
