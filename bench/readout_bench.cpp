// Cost of one readout: the six notation texts, and H, S, L on each path.

#include <benchmark/benchmark.h>

#include "readout/hsl.h"
#include "readout/hsl_paths.h"
#include "readout/notations.h"

namespace {

// A fixed walk through the colour cube so that branches are not all predicted.
std::uint32_t NextColor(std::uint32_t color) {
    return (color * 2654435761u + 12345u) & 0xFFFFFF;
}

void BM_FormatColorNotations(benchmark::State& state) {
    std::uint32_t color = 0x563412;
    for (auto _ : state) {
        benchmark::DoNotOptimize(huevista::FormatColorNotations(color));
        color = NextColor(color);
    }
}
BENCHMARK(BM_FormatColorNotations);

template <huevista::HSL (*Convert)(std::uint8_t, std::uint8_t, std::uint8_t)>
void BM_HSL(benchmark::State& state) {
    std::uint32_t color = 0x563412;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Convert(color & 0xFF, (color >> 8) & 0xFF, color >> 16));
        color = NextColor(color);
    }
}
BENCHMARK(BM_HSL<huevista::RGBToHSL>)->Name("BM_RGBToHSL");
BENCHMARK(BM_HSL<huevista::hsl_paths::RGBToHSLX87>)->Name("BM_RGBToHSL_X87Path");
BENCHMARK(BM_HSL<huevista::hsl_paths::RGBToHSLPortable>)->Name("BM_RGBToHSL_PortablePath");

}  // namespace
