/*
 * Makes and copies the pixel memory behind a Bitmap, whose size and rows are read through its
 * PixelStorage, so heap memory and storage handed in by a caller take the same paths.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace huevista {
namespace {

class HeapStorage final : public PixelStorage {
  public:
    // The vector is never resized after this, so the raw pointer taken from it stays valid as long
    // as the storage lives.
    HeapStorage(int w, int h, Pixel fill)
        : memory_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {
        pixels = memory_.data();
        width = w;
        height = h;
        stride = w;
    }

  private:
    std::vector<Pixel> memory_;
};

}  // namespace

Bitmap::Bitmap(int width, int height, Pixel fill)
    : storage_(std::make_unique<HeapStorage>(std::max(width, 0), std::max(height, 0), fill)) {}

Bitmap::Bitmap(std::unique_ptr<PixelStorage> storage) : storage_(std::move(storage)) {}

void Bitmap::resize(int width, int height) {
    if (storage_ && storage_->width == width && storage_->height == height) return;
    storage_ = std::make_unique<HeapStorage>(std::max(width, 0), std::max(height, 0), 0);
}

void Bitmap::fill(Pixel value) {
    // Goes row by row because the stride of handed-in storage may exceed its width.
    for (int y = 0; y < height(); ++y)
        std::fill_n(row(y), width(), value);
}

void Bitmap::copyFrom(const Bitmap& source, Point at) {
    // Clipping also guards row(): with at.x = -3, target.left is 0 and reading starts at source
    // column 3.
    const Rect target = Rect::FromSize(at, source.size()).intersected(bounds());
    if (target.empty()) return;
    const auto count = static_cast<std::size_t>(target.width()) * sizeof(Pixel);
    for (int y = target.top; y < target.bottom; ++y)
        std::memcpy(row(y) + target.left, source.row(y - at.y) + (target.left - at.x), count);
}

Bitmap Bitmap::clone() const {
    Bitmap copy(width(), height());
    copy.copyFrom(*this, {0, 0});
    return copy;
}

}  // namespace huevista
