// When a backend settles after its first frame: never before the frame, not before the
// frame has had its time from the first wait after it, then once; waits are cut short
// to end then.

#include "platform/text/first_frame_settle.h"

#include <gtest/gtest.h>

#include <thread>

namespace huevista {
namespace {

using std::chrono::milliseconds;

TEST(FirstFrameSettle, NeverBeforeTheFirstFrameNorBeforeItsTime) {
    FirstFrameSettle settle;
    EXPECT_FALSE(settle.due()) << "no frame yet";
    EXPECT_EQ(settle.waitLimit(-1), -1) << "no frame: the wait is the timers' alone";
    settle.framePresented();
    EXPECT_FALSE(settle.due()) << "the clock starts at this first wait";
    const int limit = settle.waitLimit(-1);
    EXPECT_GE(limit, 0);
    EXPECT_LE(limit, FirstFrameSettle::kDelay.count());
    EXPECT_EQ(settle.waitLimit(0), 0) << "a timer due sooner wins";
    std::this_thread::sleep_for(FirstFrameSettle::kDelay + milliseconds(2));
    EXPECT_TRUE(settle.due());
    EXPECT_FALSE(settle.due()) << "only once";
    EXPECT_EQ(settle.waitLimit(-1), -1) << "settled: the wait is the timers' again";
    EXPECT_EQ(settle.waitLimit(250), 250);
}

}  // namespace
}  // namespace huevista
