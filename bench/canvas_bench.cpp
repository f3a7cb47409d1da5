// Cost of drawing the magnifier lens once: a stretch copy into a 140 x 140 surface under
// a round clip, from a full-screen snapshot, as every mouse move during a pick does.

#include <benchmark/benchmark.h>

#include "platform/bitmap.h"
#include "toolkit/canvas.h"

namespace {

constexpr int kLens = 140;

// A 4K snapshot with varied pixels, so nothing can be skipped as uniform.
const huevista::Bitmap& Snapshot() {
    static const huevista::Bitmap snapshot = [] {
        huevista::Bitmap bitmap(3840, 2160);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                bitmap.setPixel(x, y, static_cast<huevista::Pixel>(x * 2654435761u ^ y * 40503u));
        return bitmap;
    }();
    return snapshot;
}

// The pointer as a mouse moves it: a few pixels per event, diagonally across the screen.
class PointerWalk {
  public:
    explicit PointerWalk(int span) : span_(span) {}
    huevista::Rect next() {
        x_ = (x_ + 3) % (3840 - span_);
        y_ = (y_ + 2) % (2160 - span_);
        return huevista::Rect::FromSize({x_, y_}, {span_, span_});
    }

  private:
    int span_;
    int x_ = 0;
    int y_ = 0;
};

// state.range(0) source pixels across the lens.
void BM_LensStretchCopy(benchmark::State& state) {
    const huevista::Bitmap& snapshot = Snapshot();
    PointerWalk pointer(static_cast<int>(state.range(0)));
    huevista::Bitmap lens(kLens, kLens);
    huevista::Canvas canvas(lens);
    canvas.setClipEllipse({0, 0, kLens, kLens});
    for (auto _ : state) {
        canvas.stretchCopy(snapshot, pointer.next(), {0, 0, kLens, kLens},
                           huevista::colors::kBlack);
        benchmark::DoNotOptimize(lens.row(kLens / 2)[kLens / 2]);
    }
}
BENCHMARK(BM_LensStretchCopy)->Arg(4)->Arg(17)->Arg(70)->Arg(140);

// The whole lens as the overlay draws it: a fresh clip, the magnified pixels, the ring.
void BM_LensFrame(benchmark::State& state) {
    const huevista::Bitmap& snapshot = Snapshot();
    PointerWalk pointer(static_cast<int>(state.range(0)));
    huevista::Bitmap surface(kLens, kLens);
    huevista::Canvas canvas(surface);
    for (auto _ : state) {
        canvas.setClipEllipse({0, 0, kLens, kLens});
        canvas.stretchCopy(snapshot, pointer.next(), {0, 0, kLens, kLens},
                           huevista::colors::kBlack);
        canvas.removeClipEllipse();
        canvas.ellipse({1, 1, kLens - 1, kLens - 1}, {huevista::colors::kBlack, 2}, std::nullopt);
        benchmark::DoNotOptimize(surface.row(0)[kLens / 2]);
    }
}
BENCHMARK(BM_LensFrame)->Arg(4)->Arg(70);

}  // namespace
