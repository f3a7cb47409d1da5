// Every one of the 16,777,216 colours against the exact model, on the build's path and on
// the portable path. Plain double arithmetic is measured against the same model to show
// that the test would notice an implementation that skips the extended steps.
//
// The build's path is checked at both precisions an x87 unit may be left at when the
// conversion is called: a 53-bit significand, what Windows gives every thread it starts
// (CreateThread's, Wine's as well), and a 64-bit one, what the MinGW runtime gives its
// main thread and the threads std::thread starts. Each worker thread starts as a Windows
// thread would, at 53 bits, and calls the conversion once at each precision for every
// colour: the exact model, dearer than the conversion (some 50 times in the i686 build),
// is computed once.
// The conversion must set the 64 bits it needs for itself, and put back what it found.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "exact_model.h"
#include "readout/hsl.h"
#include "readout/hsl_paths.h"
#include "readout/x87_control.h"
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

// The precision control bits (8 and 9) of the x87 control word, and the two settings.
constexpr std::uint16_t kX87Precision = 0x0300;
constexpr std::uint16_t kX87Precision53 = 0x0200;
constexpr std::uint16_t kX87Precision64 = 0x0300;

struct Tally {
    std::atomic<std::uint64_t> buildPathMisses53{0};  // the caller at 53-bit precision
    std::atomic<std::uint64_t> buildPathMisses64{0};  // the caller at 64-bit precision
    std::atomic<std::uint64_t> portablePathMisses{0};
    std::atomic<std::uint64_t> plainDoubleMisses{0};
    std::atomic<std::uint32_t> firstMiss{0xFFFFFFFF};
    std::atomic<std::uint64_t> controlChanged{0};   // calls after which the caller's moved
    std::atomic<std::uint16_t> startingControl{0};  // a worker's, as its thread began
};

void CheckReds(unsigned firstRed, unsigned step, Tally& tally) {
    const std::uint16_t starting = ReadX87Control();
    tally.startingControl = starting;
    const auto at53 = static_cast<std::uint16_t>((starting & ~kX87Precision) | kX87Precision53);
    const auto at64 = static_cast<std::uint16_t>((starting & ~kX87Precision) | kX87Precision64);
    WriteX87Control(at53);  // as Windows starts a thread

    std::uint64_t build53 = 0, build64 = 0, portable = 0, plain = 0, changed = 0;
    std::uint32_t firstMiss = 0xFFFFFFFF;
    const bool usesX87 = hsl_paths::UsesX87Path();
    // Where no control word can be read, there is none to put back.
    const auto moved = [](std::uint16_t set) {
        return kCanSetX87Control && ReadX87Control() != set;
    };
    for (unsigned R = firstRed; R < 256; R += step) {
        for (unsigned G = 0; G < 256; ++G) {
            for (unsigned B = 0; B < 256; ++B) {
                const auto r = std::uint8_t(R), g = std::uint8_t(G), b = std::uint8_t(B);
                const HSL expected = model::ModelRGBToHSL(r, g, b);
                const bool miss53 = !(RGBToHSL(r, g, b) == expected);
                changed += moved(at53);
                // Where the build computes in software, the precision changes nothing.
                bool miss64 = miss53;
                if (usesX87) {
                    WriteX87Control(at64);
                    miss64 = !(RGBToHSL(r, g, b) == expected);
                    changed += moved(at64);
                    WriteX87Control(at53);
                }
                // Where the build already uses the portable path, once is enough.
                const bool portableMiss =
                    usesX87 ? !(hsl_paths::RGBToHSLPortable(r, g, b) == expected) : miss53;
                build53 += miss53;
                build64 += miss64;
                portable += portableMiss;
                plain += !(PlainDoubleRGBToHSL(r, g, b) == expected);
                if ((miss53 || miss64 || portableMiss) && firstMiss == 0xFFFFFFFF)
                    firstMiss = (R << 16) | (G << 8) | B;
            }
        }
    }
    WriteX87Control(starting);
    tally.buildPathMisses53 += build53;
    tally.buildPathMisses64 += build64;
    tally.portablePathMisses += portable;
    tally.plainDoubleMisses += plain;
    tally.controlChanged += changed;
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
    if (kCanSetX87Control) {
        char control[8];
        std::snprintf(control, sizeof control, "0x%04X", unsigned{tally.startingControl});
        RecordProperty("WorkerThreadStartingX87Control", control);
    }

    const std::uint32_t miss = tally.firstMiss;
    const auto firstMissText = [miss] {
        return "; x87 path in use: " + std::to_string(hsl_paths::UsesX87Path()) +
               "; first miss RGB " + std::to_string(miss >> 16) + "," +
               std::to_string((miss >> 8) & 0xFF) + "," + std::to_string(miss & 0xFF);
    };
    EXPECT_EQ(tally.buildPathMisses53, 0u)
        << "called at 53-bit precision, as Windows starts a thread" << firstMissText();
    EXPECT_EQ(tally.buildPathMisses64, 0u)
        << "called at 64-bit precision, as the MinGW runtime and std::thread start"
        << firstMissText();
    EXPECT_EQ(tally.portablePathMisses, 0u) << firstMissText();
    EXPECT_EQ(tally.controlChanged, 0u) << "the caller's control word is put back";

    // Plain doubles get about two colours in a thousand wrong: the model is sharp enough
    // to tell the arithmetic apart, not merely agreeing with everything.
    const double plainRate = double(tally.plainDoubleMisses) / (1 << 24);
    RecordProperty("PlainDoubleMisses", std::to_string(tally.plainDoubleMisses.load()));
    EXPECT_GT(plainRate, 0.001);
    EXPECT_LT(plainRate, 0.004);
}

}  // namespace
}  // namespace huevista
