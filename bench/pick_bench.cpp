// The cost of one sample during a pick: a pointer move on the overlay, through the lens,
// the swatch and the nine fields, until the panel's new frame is presented. It must not
// grow with the screen.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/huevista_app.h"
#include "platform/null/null_platform.h"

namespace {

using namespace huevista;

void BM_SampleDuringPick(benchmark::State& state) {
    const Size screen{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    NullPlatform desktop(screen);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            desktop.screen().setPixel(x, y, Pixel(x * 2654435761u ^ y * 40503u) & 0xFFFFFF);
    HuevistaApp program(desktop);
    program.frmMainForm.show();
    program.frmMainForm.StartPicking();
    program.application.updateForms();

    int step = 0;
    for (auto _ : state) {
        // Wander over the middle of the screen so every sample is a new colour.
        const Point at{screen.width / 3 + step % 257, screen.height / 3 + (step * 7) % 251};
        ++step;
        desktop.moveMouse(at);
        program.application.processMessages();
    }
    state.SetLabel(std::to_string(screen.width) + "x" + std::to_string(screen.height));
}
BENCHMARK(BM_SampleDuringPick)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({7680, 4320})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Text looks and costs the same on every machine with the tests' fonts.
    setenv("FONTCONFIG_FILE", HUEVISTA_TEST_FONTS_CONF, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
