// The contract on a Wayland compositor (scripts/wayland-session.sh: headless sway): the
// clipboard read with wl-paste, the user's click made by the test's own virtual pointer
// (tests/wayland/virtual_pointer), as a copy needs the serial of a recent input event. No
// desktop portal runs, so the desktop offers programs no hot keys.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/wayland/wayland_platform.h"
#include "platform_contract.h"
#include "x11/x11_test_support.h"

namespace huevista::contract {
namespace {

using namespace std::chrono_literals;

// tests/wayland/virtual_pointer, driven through its standard input: a line a command, a
// line of answer each.
class VirtualPointer {
  public:
    VirtualPointer(const char* tool, Size layout) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string program = tool, width = std::to_string(layout.width),
                    height = std::to_string(layout.height);
        char* argv[] = {program.data(), width.data(), height.data(), nullptr};
        if (posix_spawn(&pid_, tool, &actions, nullptr, argv, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~VirtualPointer() {
        if (input_ >= 0) close(input_);  // ends it
        if (output_ >= 0) close(output_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (input_ >= 0 && write(input_, text.data(), text.size()) < 0) {
            close(input_);
            input_ = -1;
        }
    }

    // Waits for the answer `expected`, keeping the platform answering meanwhile.
    bool answered(const std::string& expected, const Pump& pump) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end && output_ >= 0) {
            if (const auto newline = pending_.find('\n'); newline != std::string::npos) {
                const std::string line = pending_.substr(0, newline);
                pending_.erase(0, newline + 1);
                return line == expected;
            }
            pump();
            pollfd fd{output_, POLLIN, 0};
            if (poll(&fd, 1, 5) <= 0) continue;
            char buffer[256];
            const ssize_t got = read(output_, buffer, sizeof buffer);
            if (got <= 0) return false;
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
        return false;
    }

  private:
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

class WaylandBackend final : public Backend {
  public:
    std::unique_ptr<Platform> create(std::string& error) override {
        return CreateWaylandPlatform(error);
    }

    std::optional<std::string> clipboardText(Platform&, const Pump& pump) override {
        const auto read = x11test::RunProgram({"wl-paste", "--no-newline"}, pump);
        if (read.status != 0) return std::nullopt;
        return read.output;
    }

    // A pointer of the test's own: the seat has none until one is made, and the platform
    // takes up the new pointer only once it has heard of it, so the pointer moves until
    // the platform sees it over the window, and then clicks.
    bool click(Platform& platform, Point screenPoint, const Pump& pump) override {
        const char* tool = std::getenv("HUEVISTA_VIRTUAL_POINTER");
        EXPECT_NE(tool, nullptr) << "HUEVISTA_VIRTUAL_POINTER names no virtual pointer";
        if (tool == nullptr) return false;
        const Rect screen = platform.virtualScreen();
        VirtualPointer pointer(tool, screen.size());
        EXPECT_TRUE(pointer.answered("ready", pump)) << "the virtual pointer did not start";
        bool over = false;
        for (int step = 0; step < 100 && !over; ++step) {
            // Back and forth by a pixel: a pointer standing still is reported to no one.
            const Point to{screenPoint.x + step % 2, screenPoint.y};
            pointer.send("move " + std::to_string(to.x - screen.left) + " " +
                         std::to_string(to.y - screen.top));
            if (!pointer.answered("ok", pump)) break;
            over = x11test::WaitUntil([&] { return platform.pointerPosition() == to; }, pump,
                                      std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(over) << "the platform never saw the pointer over the window";
        pointer.send("click");
        EXPECT_TRUE(pointer.answered("ok", pump)) << "the virtual pointer did not click";
        return true;
    }

    // Both go to the same layer, where the compositor orders surfaces as it likes: sway
    // draws the newer one below the older.
    std::string overlayNeverCovers() const override {
        return "sway draws the overlay, newer in the panel's layer, below the panel";
    }

    // Keys go through the desktop's portal, which holds them for every program alike; with
    // no portal here the platform refuses every key before another program could matter.
    bool holdHotKeyElsewhere(Platform&, HotKey) override { return false; }
    void releaseHotKeyElsewhere(Platform&, HotKey) override {}
};

INSTANTIATE_TEST_SUITE_P(Backend, PlatformContract,
                         ::testing::Values(BackendFactory{
                             "Wayland", [] { return std::make_unique<WaylandBackend>(); }}),
                         BackendName);

}  // namespace
}  // namespace huevista::contract
