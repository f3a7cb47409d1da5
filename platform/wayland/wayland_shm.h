#pragma once

// Buffers in shared memory (memfd) that the compositor reads (a window's picture) or
// writes (a screen copy). A buffer is busy from its commit until the compositor releases it.

#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "platform/bitmap.h"

namespace huevista::wayland {

class ShmBuffer {
  public:
    // Null when the memory or the buffer could not be made.
    static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height, int stride,
                                             std::uint32_t format);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return buffer_; }
    std::uint8_t* data() const { return data_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    std::uint32_t format() const { return format_; }
    bool fits(int width, int height, int stride, std::uint32_t format) const {
        return width == width_ && height == height_ && stride == stride_ && format == format_;
    }
    bool busy = false;

    // Copies `area` of `content` (the same size as the buffer) into the buffer as XRGB8888.
    void write(const Bitmap& content, const Rect& area);

  private:
    ShmBuffer() = default;
    wl_buffer* buffer_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::uint32_t format_ = 0;
};

}  // namespace huevista::wayland
