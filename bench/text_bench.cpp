// Text drawing as the windows repaint it: the glyphs are cached after the first paint,
// so these measure layout, composing and blending. BM_FirstPaint shows the one-off cost
// of loading fonts and rasterising.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/text/freetype_text.h"

namespace huevista {
namespace {

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kText = 0x000000;

// The fonts the tests use, so numbers compare between machines; a FONTCONFIG_FILE set
// by the caller wins.
void UseTestFonts() {
    setenv("FONTCONFIG_FILE", HUEVISTA_TEST_FONTS_CONF, 0);
}

void DrawRepeatedly(benchmark::State& state, const FontSpec& request, std::string_view text,
                    TextDirection direction) {
    UseTestFonts();
    const auto engine = CreateFreeTypeTextEngine();
    const FontHandle font = engine->resolveFont(request);
    const Size size = engine->measure(font, text);
    const Size box = direction == TextDirection::Upward ? Size{size.height, size.width} : size;
    Bitmap target(box.width, box.height, kWhite);
    engine->draw(target, target.bounds(), font, text, {0, 0}, kText, direction);
    for (auto _ : state) {
        engine->draw(target, target.bounds(), font, text, {0, 0}, kText, direction);
        benchmark::DoNotOptimize(target.row(0));
    }
}

// The About window's upright caption.
void BM_UpwardCaption(benchmark::State& state) {
    DrawRepeatedly(state, {"Verdana", -13, true, false, false}, "Huevista  v1.2",
                   TextDirection::Upward);
}
BENCHMARK(BM_UpwardCaption);

// One readout field, redrawn on every mouse move during a pick.
void BM_ReadoutField(benchmark::State& state) {
    DrawRepeatedly(state, {"MS Sans Serif", -11}, "$00C08040", TextDirection::Horizontal);
}
BENCHMARK(BM_ReadoutField);

void BM_MeasureReadoutField(benchmark::State& state) {
    UseTestFonts();
    const auto engine = CreateFreeTypeTextEngine();
    const FontHandle font = engine->resolveFont({"MS Sans Serif", -11});
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->measure(font, "$00C08040"));
}
BENCHMARK(BM_MeasureReadoutField);

// A new engine: fontconfig's configuration, a match, opening the face, rasterising.
void BM_FirstPaint(benchmark::State& state) {
    UseTestFonts();
    Bitmap target(80, 20, kWhite);
    for (auto _ : state) {
        const auto engine = CreateFreeTypeTextEngine();
        const FontHandle font = engine->resolveFont({"MS Sans Serif", -11});
        engine->draw(target, target.bounds(), font, "$00C08040", {0, 0}, kText,
                     TextDirection::Horizontal);
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace huevista
