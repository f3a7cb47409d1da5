/*
 * Copies a part of the screen into a bitmap, one output after another. `capture` cuts the area
 * down to the virtual screen and, for each ready output that meets it, has `captureOutput` run one
 * screencopy exchange: listen for the offered buffer kinds, supply a matching shared-memory
 * buffer, wait for the copy. The listener writes what arrives into a `Frame` on the caller's
 * stack, while the pixels stay in `buffers_` under the output's name, where `capture` reads them
 * back. That buffer may be read only after `captureOutput` has returned true for the output.
 */
#include "platform/wayland/wayland_capture.h"

#include <chrono>

#include "platform/wayland/pixel_formats.h"
#include "platform/wayland/placement.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace huevista::wayland {

namespace {

// A compositor that has not copied an output by then will not: the pick ends.
constexpr auto kCaptureLimit = std::chrono::seconds(3);

}  // namespace

// The listener callbacks fill this while `captureOutput` waits. Each exchange needs a fresh one,
// because the waits end on flags that must start out false.
struct Capture::Frame {
    // What the compositor offers, and the first shared-memory kind we can read.
    bool haveShm = false;
    std::uint32_t format = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool offersDone = false;  // all kinds listed (version 3), or version 1's single buffer
    bool yInvert = false;
    bool ready = false;
    bool failed = false;
};

bool Capture::captureOutput(const Outputs::Output& output, Frame& frame, std::string& problem) {
    static const zwlr_screencopy_frame_v1_listener listener = {
        .buffer =
            [](void* data, zwlr_screencopy_frame_v1* proxy, std::uint32_t format,
               std::uint32_t width, std::uint32_t height, std::uint32_t stride) {
                auto* self = static_cast<Frame*>(data);
                // Later offers are ignored once one is readable, so size, stride and format all
                // come from the same event.
                if (!self->haveShm && CanConvert(format)) {
                    self->haveShm = true;
                    self->format = format;
                    self->width = static_cast<int>(width);
                    self->height = static_cast<int>(height);
                    self->stride = static_cast<int>(stride);
                }
                // Before version 3 there is no buffer_done event, so the buffer event itself has
                // to end the first wait.
                if (zwlr_screencopy_frame_v1_get_version(proxy) < 3) self->offersDone = true;
            },
        .flags =
            [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
                static_cast<Frame*>(data)->yInvert =
                    (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
            },
        .ready = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                    std::uint32_t) { static_cast<Frame*>(data)->ready = true; },
        .failed = [](void* data,
                     zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->failed = true; },
        .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
                     std::uint32_t) {},
        .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                           std::uint32_t) {},
        .buffer_done =
            [](void* data, zwlr_screencopy_frame_v1*) {
                static_cast<Frame*>(data)->offersDone = true;
            },
    };
    // The 0 leaves the pointer's image out of the copy.
    zwlr_screencopy_frame_v1* proxy =
        zwlr_screencopy_manager_v1_capture_output(connection_.screencopy(), 0, output.output);
    zwlr_screencopy_frame_v1_add_listener(proxy, &listener, &frame);
    // One deadline covers both waits: if the offers take 1 second, 2 seconds remain for the copy.
    const auto deadline = std::chrono::steady_clock::now() + kCaptureLimit;
    const auto waitUntil = [&](const auto& done) {
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !connection_.wait(static_cast<int>(left.count())))
                return false;
        }
        return true;
    };
    bool copied = false;
    if (!waitUntil([&] { return frame.offersDone || frame.failed; })) {
        problem = "The compositor did not answer in time when asked for the screen.";
    } else if (frame.failed || !frame.haveShm) {
        problem = frame.failed ? "The compositor could not copy the screen."
                               : "The compositor offers the screen in no format Huevista reads.";
    } else {
        // The lookup makes a null entry on an output's first use. A buffer is kept until the
        // offered size, stride or format changes, since the copy request needs one that matches
        // the offer.
        std::unique_ptr<ShmBuffer>& buffer = buffers_[output.name];
        if (!buffer || !buffer->fits(frame.width, frame.height, frame.stride, frame.format))
            buffer = ShmBuffer::Create(connection_.shm(), frame.width, frame.height, frame.stride,
                                       frame.format);
        if (!buffer) {
            problem = "Huevista could not make room for a copy of the screen.";
        } else {
            zwlr_screencopy_frame_v1_copy(proxy, buffer->buffer());
            if (!waitUntil([&] { return frame.ready || frame.failed; }))
                problem = "The compositor did not answer in time when asked for the screen.";
            else if (frame.failed)
                problem = "The compositor could not copy the screen.";
            else
                copied = true;
        }
    }
    // Each outcome passes through here, so no later event can write to `frame` once the caller's
    // stack slot is gone.
    zwlr_screencopy_frame_v1_destroy(proxy);
    return copied;
}

bool Capture::capture(const Rect& area, Bitmap& target, std::string& problem) {
    const Rect inside = area.intersected(outputs_.virtualScreen());
    if (inside.empty()) {
        target = Bitmap();
        return false;
    }
    target.resize(inside.width(), inside.height());
    // Parts of the area that no output covers stay black.
    target.fill(0);
    for (const Outputs::Output* output : outputs_.ready()) {
        const Rect outputArea = ProgramArea(output->place);
        const Rect wanted = outputArea.intersected(inside);
        if (wanted.empty()) continue;
        Frame frame;
        // The first failure ends the whole capture; `target` may by then hold the pixels of
        // outputs copied earlier.
        if (!captureOutput(*output, frame, problem)) return false;
        const ShmBuffer& buffer = *buffers_[output->name];
        // The position passed on may be negative: for an output starting at 0 and an area starting
        // at 100 it is -100, and the conversion then skips the first 100 pixels of each row.
        if (buffer.width() == outputArea.width() && buffer.height() == outputArea.height()) {
            // The usual case: one captured pixel for each of the program's.
            ConvertFrame(buffer.format(), buffer.data(), buffer.width(), buffer.height(),
                         buffer.stride(), frame.yInvert, target,
                         {outputArea.left - inside.left, outputArea.top - inside.top});
            continue;
        }
        // A fractional scale: the picture has another size; each of the program's pixels
        // takes the captured pixel under it.
        Bitmap picture(buffer.width(), buffer.height());
        // Converted whole and at the origin, because `FramePixel` answers in coordinates of the
        // full picture; this also puts the rows in top-down order before they are sampled.
        ConvertFrame(buffer.format(), buffer.data(), buffer.width(), buffer.height(),
                     buffer.stride(), frame.yInvert, picture, {0, 0});
        for (int y = wanted.top; y < wanted.bottom; ++y)
            for (int x = wanted.left; x < wanted.right; ++x) {
                const Point source = FramePixel({x, y}, outputArea, picture.size());
                target.setPixel(x - inside.left, y - inside.top, picture.pixel(source.x, source.y));
            }
    }
    return true;
}

}  // namespace huevista::wayland
