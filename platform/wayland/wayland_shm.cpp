/*
 * Makes pixel memory shared with the compositor and copies pictures into it. Create sizes and maps
 * a memfd, then wraps it in a wl_buffer; each early failure undoes what was made so far. The
 * release event clears `busy`, which is set by the code that commits the buffer.
 */
#include "platform/wayland/wayland_shm.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace huevista::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height, int stride,
                                             std::uint32_t format) {
    // A pixel takes four bytes, so a width of 100 needs a stride of at least 400.
    if (width <= 0 || height <= 0 || stride < width * 4) return nullptr;
    const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("huevista-shm", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    // A new memfd is empty, so it gets its length before it is mapped.
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::unique_ptr<ShmBuffer> result(new ShmBuffer());
    result->data_ = static_cast<std::uint8_t*>(data);
    result->size_ = size;
    result->width_ = width;
    result->height_ = height;
    result->stride_ = stride;
    result->format_ = format;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
    result->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    // The buffer keeps the pool's memory alive, and the mapping outlives the descriptor, so
    // neither pool nor descriptor is needed further.
    wl_shm_pool_destroy(pool);
    close(fd);
    static const wl_buffer_listener listener = {
        [](void* self, wl_buffer*) { static_cast<ShmBuffer*>(self)->busy = false; }};
    wl_buffer_add_listener(result->buffer_, &listener, result.get());
    return result;
}

ShmBuffer::~ShmBuffer() {
    if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
    if (data_ != nullptr) munmap(data_, size_);
}

void ShmBuffer::write(const Bitmap& content, const Rect& area) {
    const Rect inside =
        area.intersected(Rect::FromSize({0, 0}, {width_, height_})).intersected(content.bounds());
    // Goes row by row, as the stride may be wider than the pixels.
    for (int y = inside.top; y < inside.bottom; ++y)
        std::memcpy(data_ + static_cast<std::ptrdiff_t>(y) * stride_ + inside.left * 4,
                    content.row(y) + inside.left, static_cast<std::size_t>(inside.width()) * 4);
}

}  // namespace huevista::wayland
