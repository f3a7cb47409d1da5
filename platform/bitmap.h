#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"

namespace huevista {

// One pixel as it lies in memory on both our display systems (X11 TrueColor, Windows
// DIB sections): 0x00RRGGBB in a 32-bit word. The top byte is ignored.
using Pixel = std::uint32_t;

// The memory behind a Bitmap. The default is plain heap memory; a backend may hand out
// storage it shares with its display server (a shared-memory segment, a DIB section) so
// that capturing into a Bitmap or presenting one needs no extra copy.
class PixelStorage {
  public:
    virtual ~PixelStorage() = default;
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels, from one row to the next
};

// A 32-bit image that controls draw on, windows present and screen captures fill.
// Movable, not copyable: a full-screen Bitmap is copied only when `clone` says so.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = 0);
    explicit Bitmap(std::unique_ptr<PixelStorage> storage);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return storage_ ? storage_->width : 0; }
    int height() const { return storage_ ? storage_->height : 0; }
    Size size() const { return {width(), height()}; }
    Rect bounds() const { return {0, 0, width(), height()}; }
    bool empty() const { return width() == 0 || height() == 0; }
    int stride() const { return storage_ ? storage_->stride : 0; }

    Pixel* row(int y) { return storage_->pixels + static_cast<std::ptrdiff_t>(y) * stride(); }
    const Pixel* row(int y) const {
        return storage_->pixels + static_cast<std::ptrdiff_t>(y) * stride();
    }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, Pixel value) { row(y)[x] = value; }

    // Gives the bitmap new heap memory of this size, unless it has that size already:
    // then the pixels (and the storage, whatever its kind) are kept.
    void resize(int width, int height);
    void fill(Pixel value);
    // Copies `source` (all of it, clipped to this bitmap) to `at`.
    void copyFrom(const Bitmap& source, Point at);
    Bitmap clone() const;

    PixelStorage* storage() { return storage_.get(); }
    const PixelStorage* storage() const { return storage_.get(); }

  private:
    std::unique_ptr<PixelStorage> storage_;
};

}  // namespace huevista
