// Every one of the 16,777,216 colours against the exact model, on the build's path and on
// the portable path. Plain double arithmetic is measured against the same model to show
// that the test would notice an implementation that skips the extended steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "exact_model.h"
#include "readout/hsl.h"
#include "readout/hsl_paths.h"
#include "support/hsl_equal.h"

namespace huevista {
namespace {

// The conversion in doubles throughout, products by 100 rounded to double first.
HSL PlainDoubleRGBToHSL(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    const double max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
    const double l = (max + min) / 2;
    double s = 0, h = 0;
    if (max != min) {
        const double d = max - min;
        s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
        h = r == max ? (g - b) / d : g == max ? (b - r) / d + 2 : (r - g) / d + 4;
        h /= 6;
        if (h < 0) h += 1;
    }
    const auto percent = [](double x) {
        const double product = x * 100;
        return static_cast<std::uint8_t>(std::nearbyint(product));
    };
    return {percent(h), percent(s), percent(l)};
}

struct Tally {
    std::atomic<std::uint64_t> buildPathMisses{0};
    std::atomic<std::uint64_t> portablePathMisses{0};
    std::atomic<std::uint64_t> plainDoubleMisses{0};
    std::atomic<std::uint32_t> firstMiss{0xFFFFFFFF};
};

void CheckReds(unsigned firstRed, unsigned step, Tally& tally) {
    std::uint64_t build = 0, portable = 0, plain = 0;
    std::uint32_t firstMiss = 0xFFFFFFFF;
    const bool usesX87 = hsl_paths::UsesX87Path();
    for (unsigned R = firstRed; R < 256; R += step) {
        for (unsigned G = 0; G < 256; ++G) {
            for (unsigned B = 0; B < 256; ++B) {
                const auto r = std::uint8_t(R), g = std::uint8_t(G), b = std::uint8_t(B);
                const HSL expected = model::ModelRGBToHSL(r, g, b);
                const bool buildMiss = !(RGBToHSL(r, g, b) == expected);
                // Where the build already uses the portable path, once is enough.
                const bool portableMiss =
                    usesX87 ? !(hsl_paths::RGBToHSLPortable(r, g, b) == expected) : buildMiss;
                build += buildMiss;
                portable += portableMiss;
                plain += !(PlainDoubleRGBToHSL(r, g, b) == expected);
                if ((buildMiss || portableMiss) && firstMiss == 0xFFFFFFFF)
                    firstMiss = (R << 16) | (G << 8) | B;
            }
        }
    }
    tally.buildPathMisses += build;
    tally.portablePathMisses += portable;
    tally.plainDoubleMisses += plain;
    std::uint32_t none = 0xFFFFFFFF;
    tally.firstMiss.compare_exchange_strong(none, firstMiss);
}

TEST(HSLEveryColour, BothPathsMatchTheExactModel) {
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    Tally tally;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(CheckReds, t, threads, std::ref(tally));
    for (auto& worker : workers)
        worker.join();

    const std::uint32_t miss = tally.firstMiss;
    EXPECT_EQ(tally.buildPathMisses, 0u)
        << "x87 path in use: " << hsl_paths::UsesX87Path() << "; first miss RGB " << (miss >> 16)
        << "," << ((miss >> 8) & 0xFF) << "," << (miss & 0xFF);
    EXPECT_EQ(tally.portablePathMisses, 0u);

    // Plain doubles get about two colours in a thousand wrong: the model is sharp enough
    // to tell the arithmetic apart, not merely agreeing with everything.
    const double plainRate = double(tally.plainDoubleMisses) / (1 << 24);
    RecordProperty("PlainDoubleMisses", std::to_string(tally.plainDoubleMisses.load()));
    EXPECT_GT(plainRate, 0.001);
    EXPECT_LT(plainRate, 0.004);
}

}  // namespace
}  // namespace huevista
