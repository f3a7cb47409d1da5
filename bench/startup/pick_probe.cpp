// One start of the program and one pick in it, measured from outside as a user would see
// them, on the X display in DISPLAY (--x11) or the Wayland compositor in WAYLAND_DISPLAY
// (--wayland: one with wlr screen copy and virtual pointers, such as sway):
//   pick_probe --x11|--wayland [--settle-seconds S] PROGRAM [ARGS...]
// Prints one line:
//   painted_ms=... sample_ms=... rss_kib=...
// - painted: from the fork until the panel's strip shows its purple at (5, 200) of the
//   panel's place, (380, 173);
// - sample: after the settle time, from the fork of `PROGRAM --pick` (what a key bound in
//   the desktop runs) until the panel shows at the lower right of the screen with its
//   swatch in the colour the screen had under the pointer; the pointer moves to and fro
//   between two pixels of that colour meanwhile, as a hand does;
// - rss: VmRSS after the settle time.
// Then the program is stopped. Exits 1 when the panel or the sample does not come in 10 s.
// The screen is read a small rectangle at a time, the strip's and the swatch's pixels in
// one look: with XGetImage of the root window on X11 (no compositor), with the
// compositor's copy of the region on Wayland, which waits for the output's next frame (up
// to a refresh, 16.7 ms at 60 Hz, more than X11's look); the pointer moves with
// XWarpPointer, or a virtual pointer of the probe's own.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "wlr-screencopy-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kStripPurple = 0x663399;
constexpr int kPanelX = 380, kPanelY = 173, kPanelWidth = 172, kPanelHeight = 434;
constexpr int kStripX = 5, kStripY = 200, kSwatchX = 100, kSwatchY = 207, kMargin = 60;
constexpr int kPointerX = 40, kPointerY = 40;
constexpr auto kLimit = std::chrono::seconds(10);

// What the probe needs of a display: its size, a pixel (0xRRGGBB), a pointer move.
class ScreenReader {
  public:
    virtual ~ScreenReader() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The pixels of a rectangle, row by row: one look at the screen.
    virtual std::vector<std::uint32_t> pixels(int x, int y, int width, int height) = 0;
    std::uint32_t pixel(int x, int y) { return pixels(x, y, 1, 1).front(); }
    virtual void movePointer(int x, int y) = 0;
};

class X11Screen final : public ScreenReader {
  public:
    bool open() {
        display_ = XOpenDisplay(nullptr);
        return display_ != nullptr;
    }
    ~X11Screen() override {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    int width() const override { return DisplayWidth(display_, DefaultScreen(display_)); }
    int height() const override { return DisplayHeight(display_, DefaultScreen(display_)); }
    std::vector<std::uint32_t> pixels(int x, int y, int width, int height) override {
        std::vector<std::uint32_t> values(static_cast<std::size_t>(width * height));
        XImage* image =
            XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) return values;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                values[static_cast<std::size_t>(row * width + column)] =
                    static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF;
        XDestroyImage(image);
        return values;
    }
    void movePointer(int x, int y) override {
        XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
        XSync(display_, False);
    }

  private:
    Display* display_ = nullptr;
};

class WaylandScreen final : public ScreenReader {
  public:
    bool open() {
        display_ = wl_display_connect(nullptr);
        if (display_ == nullptr) return false;
        static const wl_registry_listener listener = {&WaylandScreen::Global,
                                                      [](void*, wl_registry*, std::uint32_t) {}};
        wl_registry_add_listener(wl_display_get_registry(display_), &listener, this);
        wl_display_roundtrip(display_);
        if (shm_ == nullptr || output_ == nullptr || copies_ == nullptr || pointers_ == nullptr)
            return false;
        static const wl_output_listener outputListener = {
            [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
               std::int32_t, const char*, const char*, std::int32_t) {},
            [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
               std::int32_t) {
                if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
                static_cast<WaylandScreen*>(data)->width_ = width;
                static_cast<WaylandScreen*>(data)->height_ = height;
            },
            [](void*, wl_output*) {}, [](void*, wl_output*, std::int32_t) {}};
        wl_output_add_listener(output_, &outputListener, this);
        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers_, seat_);
        wl_display_roundtrip(display_);
        return width_ > 0;
    }
    ~WaylandScreen() override {
        if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
        if (data_ != nullptr) munmap(data_, size_);
        if (display_ != nullptr) wl_display_disconnect(display_);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }

    std::vector<std::uint32_t> pixels(int x, int y, int width, int height) override {
        std::vector<std::uint32_t> values(static_cast<std::size_t>(width * height));
        Frame frame;
        static const zwlr_screencopy_frame_v1_listener listener = {
            .buffer =
                [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t format,
                   std::uint32_t frameWidth, std::uint32_t frameHeight, std::uint32_t stride) {
                    auto* self = static_cast<Frame*>(data);
                    self->format = format;
                    self->width = static_cast<int>(frameWidth);
                    self->height = static_cast<int>(frameHeight);
                    self->stride = static_cast<int>(stride);
                    self->offered = true;
                },
            .flags = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t) {},
            .ready = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                        std::uint32_t) { static_cast<Frame*>(data)->done = true; },
            .failed =
                [](void* data, zwlr_screencopy_frame_v1*) {
                    static_cast<Frame*>(data)->failed = static_cast<Frame*>(data)->done = true;
                },
            .damage = nullptr,
            .linux_dmabuf = nullptr,
            .buffer_done = nullptr,
        };
        zwlr_screencopy_frame_v1* proxy = zwlr_screencopy_manager_v1_capture_output_region(
            copies_, 0, output_, x, y, width, height);
        zwlr_screencopy_frame_v1_add_listener(proxy, &listener, &frame);
        while (!frame.offered && !frame.done && wl_display_dispatch(display_) >= 0) {
        }
        if (frame.offered && !frame.done && makeBuffer(frame)) {
            zwlr_screencopy_frame_v1_copy(proxy, buffer_);
            while (!frame.done && wl_display_dispatch(display_) >= 0) {
            }
            // XRGB and ARGB hold red above blue; XBGR and ABGR the other way round.
            const bool bgr =
                frame.format == WL_SHM_FORMAT_XBGR8888 || frame.format == WL_SHM_FORMAT_ABGR8888;
            for (int row = 0; !frame.failed && row < std::min(height, frame.height); ++row)
                for (int column = 0; column < std::min(width, frame.width); ++column) {
                    const std::uint32_t raw = static_cast<const std::uint32_t*>(
                        data_)[static_cast<std::size_t>(row * frame.stride / 4 + column)];
                    values[static_cast<std::size_t>(row * width + column)] =
                        bgr ? ((raw & 0xFF) << 16) | (raw & 0xFF00) | ((raw >> 16) & 0xFF)
                            : raw & 0xFFFFFF;
                }
        }
        zwlr_screencopy_frame_v1_destroy(proxy);
        return values;
    }

    void movePointer(int x, int y) override {
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer_, Now(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_));
        zwlr_virtual_pointer_v1_frame(pointer_);
        wl_display_roundtrip(display_);
    }

  private:
    struct Frame {
        std::uint32_t format = 0;
        int width = 0, height = 0, stride = 0;
        bool offered = false, done = false, failed = false;
    };

    static std::uint32_t Now() {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
                .count());
    }

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<WaylandScreen*>(data);
        const auto bind = [&](const wl_interface* which) {
            return wl_registry_bind(registry, name, which, 1);
        };
        if (std::strcmp(interface, wl_shm_interface.name) == 0)
            self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr)
            self->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface));
        else if (std::strcmp(interface, wl_output_interface.name) == 0 && self->output_ == nullptr)
            self->output_ = static_cast<wl_output*>(bind(&wl_output_interface));
        else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0)
            self->copies_ = static_cast<zwlr_screencopy_manager_v1*>(
                bind(&zwlr_screencopy_manager_v1_interface));
        else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
            self->pointers_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
                bind(&zwlr_virtual_pointer_manager_v1_interface));
    }

    // One buffer of the frame's kind, made at the first copy and kept.
    bool makeBuffer(const Frame& frame) {
        if (buffer_ != nullptr && frame.format == format_ && frame.stride == stride_ &&
            frame.height == bufferHeight_)
            return true;
        if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
        if (data_ != nullptr) munmap(data_, size_);
        buffer_ = nullptr;
        size_ = static_cast<std::size_t>(frame.stride) * static_cast<std::size_t>(frame.height);
        const int fd = memfd_create("pick-probe", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) return false;
        data_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(size_));
        buffer_ = wl_shm_pool_create_buffer(pool, 0, frame.width, frame.height, frame.stride,
                                            frame.format);
        wl_shm_pool_destroy(pool);
        close(fd);
        format_ = frame.format;
        stride_ = frame.stride;
        bufferHeight_ = frame.height;
        return data_ != MAP_FAILED;
    }

    wl_display* display_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_output* output_ = nullptr;
    zwlr_screencopy_manager_v1* copies_ = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    int width_ = 0, height_ = 0;
    wl_buffer* buffer_ = nullptr;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    std::uint32_t format_ = 0;
    int stride_ = 0, bufferHeight_ = 0;
};

pid_t Spawn(const std::vector<char*>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Waits until `done` holds, calling `meanwhile` between looks; false after the limit.
template <typename Done, typename Meanwhile>
bool WaitFor(Done done, Meanwhile meanwhile) {
    const auto deadline = Clock::now() + kLimit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        meanwhile();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool wayland = false, chosen = false;
    double settleSeconds = 2;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        const std::string option = argv[first];
        if (option == "--x11" || option == "--wayland") {
            wayland = option == "--wayland";
            chosen = true;
        } else if (option == "--settle-seconds" && first + 1 < argc) {
            settleSeconds = std::atof(argv[++first]);
        } else {
            break;
        }
    }
    if (!chosen || first >= argc) {
        std::fprintf(stderr,
                     "usage: pick_probe --x11|--wayland [--settle-seconds S] PROGRAM [ARGS...]\n");
        return 2;
    }
    std::unique_ptr<ScreenReader> screen;
    if (wayland) {
        auto opened = std::make_unique<WaylandScreen>();
        if (opened->open()) screen = std::move(opened);
    } else {
        auto opened = std::make_unique<X11Screen>();
        if (opened->open()) screen = std::move(opened);
    }
    if (!screen) {
        std::fprintf(stderr, "pick_probe: cannot read the %s screen\n", wayland ? "Wayland" : "X");
        return 1;
    }
    screen->movePointer(kPointerX, kPointerY);
    const std::uint32_t under = screen->pixel(kPointerX, kPointerY);

    std::vector<char*> program(argv + first, argv + argc);
    program.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = Spawn(program);
    int status = 0;
    const auto stop = [&](int code) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        return code;
    };
    if (!WaitFor(
            [&] { return screen->pixel(kPanelX + kStripX, kPanelY + kStripY) == kStripPurple; },
            [] {})) {
        std::fprintf(stderr, "pick_probe: the panel was not painted within 10 s\n");
        return stop(1);
    }
    const double painted = MillisecondsSince(start);

    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    const long rss = ResidentKib(pid);
    const int pickedX = screen->width() - kPanelWidth - kMargin;
    const int pickedY = screen->height() - kPanelHeight - kMargin;
    std::vector<char*> pick = {program[0], const_cast<char*>("--pick"), nullptr};
    const auto pickStart = Clock::now();
    const pid_t asker = Spawn(pick);
    int step = 0;
    const bool sampled = WaitFor(
        [&] {
            // The strip's pixel and the swatch's in one look: the corners of a rectangle.
            const int width = kSwatchX - kStripX + 1, height = kSwatchY - kStripY + 1;
            const std::vector<std::uint32_t> seen =
                screen->pixels(pickedX + kStripX, pickedY + kStripY, width, height);
            return seen.front() == kStripPurple && seen.back() == under;
        },
        [&] { screen->movePointer(kPointerX + (++step % 2), kPointerY); });
    const double sample = MillisecondsSince(pickStart);
    waitpid(asker, &status, 0);
    if (!sampled) {
        std::fprintf(stderr, "pick_probe: no sample within 10 s of the pick\n");
        return stop(1);
    }
    std::printf("painted_ms=%.1f sample_ms=%.1f rss_kib=%ld\n", painted, sample, rss);
    return stop(0);
}
