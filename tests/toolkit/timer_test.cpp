// Timers on the headless desktop's virtual time, and where a tool tip is placed.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/null/null_platform.h"
#include "toolkit/application.h"
#include "toolkit/timer.h"
#include "toolkit/tool_tip.h"

namespace huevista {
namespace {

class Timers : public ::testing::Test {
  protected:
    // A timer that notes the virtual time of each run under its name.
    Timer& timer(const std::string& name) {
        timers.push_back(std::make_unique<Timer>(application));
        Timer& made = *timers.back();
        made.onTimer = [this, name] { runs.emplace_back(name, desktop.clock()); };
        return made;
    }
    void run() { application.run(); }

    NullPlatform desktop;
    Application application{desktop};
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<std::pair<std::string, long long>> runs;
};

using Runs = std::vector<std::pair<std::string, long long>>;

TEST_F(Timers, EachRunsOnceAtItsMomentInTheOrderTheyComeDue) {
    timer("late").start(300);
    timer("early").start(100);
    timer("also early").start(100);
    desktop.elapse(250);
    run();
    EXPECT_EQ(runs, (Runs{{"early", 100}, {"also early", 100}}));
    EXPECT_EQ(desktop.clock(), 250);
    desktop.elapse(1000);
    run();
    EXPECT_EQ(runs, (Runs{{"early", 100}, {"also early", 100}, {"late", 300}}));
    EXPECT_FALSE(timers[0]->running());
}

TEST_F(Timers, TimeOnlyPassesWhereTheScriptSays) {
    timer("t").start(10);
    run();
    EXPECT_TRUE(runs.empty()) << "a script used up ends the loop; no time passed";
    EXPECT_EQ(desktop.clock(), 0);
}

TEST_F(Timers, StartingAgainRestartsAndStoppingCancels) {
    Timer& restarted = timer("restarted");
    Timer& stopped = timer("stopped");
    restarted.start(300);
    stopped.start(300);
    // At 200 another timer's handler restarts the one and stops the other.
    Timer& meddler = timer("meddler");
    meddler.onTimer = [&] {
        restarted.start(300);
        stopped.stop();
    };
    meddler.start(200);
    desktop.elapse(2000);
    run();
    EXPECT_EQ(runs, (Runs{{"restarted", 500}}));
}

// A drain inside a handler (processMessages) stops where the user waits: time passes
// only in the idle loop.
TEST_F(Timers, ADrainInsideAHandlerLetsNoTimePass) {
    timer("t").start(100);
    desktop.elapse(500);
    application.processMessages();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(desktop.clock(), 0);
}

// The program sleeping lets time pass: what came due meanwhile runs afterwards.
TEST_F(Timers, ASleepLetsTimePass) {
    timer("t").start(100);
    desktop.sleep(150);
    EXPECT_TRUE(runs.empty());
    application.processMessages();
    EXPECT_EQ(runs, (Runs{{"t", 150}}));
}

TEST_F(Timers, ATimerGoneBeforeItsTimeNeverRuns) {
    timer("t").start(100);
    timers.clear();
    desktop.elapse(500);
    run();
    EXPECT_TRUE(runs.empty());
}

struct PlaceCase {
    const char* what;
    std::vector<Monitor> monitors;
    Point pointer;
    int dpi;
    Rect expected;
};

const std::vector<Monitor> kOneMonitor{{.area = {0, 0, 1280, 800}, .primary = true}};
// A second monitor right of the first, lower and shorter.
const std::vector<Monitor> kTwoMonitors{{.area = {0, 0, 1280, 800}, .primary = true},
                                        {.area = {1280, 100, 2304, 868}}};

class ToolTipPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ToolTipPlace, BelowThePointerAndWholeOnItsMonitor) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PlaceToolTip({100, 20}, c.pointer, c.monitors, Scale(c.dpi)), c.expected);
}

const PlaceCase kPlaces[] = {
    {"BelowThePointer", kOneMonitor, {400, 300}, 96, {400, 320, 500, 340}},
    {"FurtherBelowAtTwiceTheScale", kOneMonitor, {400, 300}, 192, {400, 340, 500, 360}},
    {"LeftOfItsPlaceAtTheRightEdge", kOneMonitor, {1250, 300}, 96, {1180, 320, 1280, 340}},
    {"AboveThePointerAtTheFoot", kOneMonitor, {400, 790}, 96, {400, 770, 500, 790}},
    {"InTheCornerBoth", kOneMonitor, {1279, 799}, 96, {1180, 779, 1280, 799}},
    {"OnTheFirstMonitorNotAcrossTheSeam", kTwoMonitors, {1270, 300}, 96, {1180, 320, 1280, 340}},
    {"OnTheSecondMonitorsShorterFoot", kTwoMonitors, {1300, 840}, 96, {1300, 820, 1400, 840}},
    {"NoMonitorsJustBelow", {}, {10, 10}, 96, {10, 30, 110, 50}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToolTipPlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace huevista
