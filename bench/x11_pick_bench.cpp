// On a real X server (run by bench/run-x11-bench.sh, one Xvfb per screen size):
// - the screen capture a pick makes, against a plain memcpy of the same size in the same
//   run (MIT-SHM should come close to memcpy; XGetImage, on a display without MIT-SHM,
//   is far slower);
// - one sample during a pick, from the overlay's pointer position to the panel's frame
//   presented on the server: it must not grow with the screen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/huevista_app.h"
#include "platform/x11/x11_platform.h"

namespace {

using namespace huevista;

std::unique_ptr<Platform> OpenDisplay(benchmark::State& state) {
    std::string error;
    auto platform = CreateX11Platform(error);
    if (!platform) state.SkipWithError(error.c_str());
    return platform;
}

std::string SizeLabel(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

void BM_CaptureScreen(benchmark::State& state) {
    auto platform = OpenDisplay(state);
    if (!platform) return;
    const Size screen = platform->desktopSize();
    Bitmap snapshot;
    // The first pick also makes the snapshot's memory (and the server maps it): reported
    // on its own, as the picks after it reuse that memory.
    const auto start = std::chrono::steady_clock::now();
    platform->captureScreen(Rect::FromSize({0, 0}, screen), snapshot);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        if (!platform->captureScreen(Rect::FromSize({0, 0}, screen), snapshot)) {
            state.SkipWithError("capture failed");
            break;
        }
        benchmark::DoNotOptimize(snapshot.row(0));
    }
    state.SetBytesProcessed(state.iterations() * screen.width * screen.height * 4);
    state.SetLabel(SizeLabel(screen));
}
BENCHMARK(BM_CaptureScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyScreen(benchmark::State& state) {
    auto platform = OpenDisplay(state);
    if (!platform) return;
    const Size screen = platform->desktopSize();
    const std::size_t bytes = static_cast<std::size_t>(screen.width) * screen.height * 4;
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetLabel(SizeLabel(screen));
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SampleOnX11(benchmark::State& state) {
    auto platform = OpenDisplay(state);
    if (!platform) return;
    HuevistaApp program(*platform);
    program.frmMainForm.show();
    program.frmMainForm.StartPicking();
    program.application.updateForms();
    const Size screen = platform->desktopSize();
    int step = 0;
    for (auto _ : state) {
        const Point at{screen.width / 3 + step % 257, screen.height / 3 + (step * 7) % 251};
        ++step;
        program.frmDesktop.imgDesktopMouseMove(program.frmDesktop.imgDesktop, at);
        program.application.updateForms();
        platform->windowPosition(program.frmMainForm.handle());  // a round trip: presented
    }
    state.SetLabel(SizeLabel(screen));
}
BENCHMARK(BM_SampleOnX11)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
