// Monitors of a real server: arrangements declared with xrandr --setmonitor on a screen of
// 3200 x 1080 (x11-session.sh --screen 3200x1080) and read back through the platform.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_support.h"

namespace huevista {
namespace {

using namespace std::chrono_literals;
using x11test::Describe;
using x11test::Probe;
using x11test::RunProgram;
using x11test::WaitUntil;

constexpr Size kScreen{3200, 1080};
// The screen's own output as its one monitor, the display as every case leaves it.
constexpr const char* kOutputAlone = "3200x1080+0+0*";

// The first connected output, which the first declared monitor takes over so that its
// own monitor does not show beside the declared ones.
std::string ConnectedOutput(Display* display) {
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    std::string name;
    for (int i = 0; resources != nullptr && i < resources->noutput && name.empty(); ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (output != nullptr && output->connection == RR_Connected) name = output->name;
        if (output != nullptr) XRRFreeOutputInfo(output);
    }
    if (resources != nullptr) XRRFreeScreenResources(resources);
    return name;
}

struct Declared {
    const char* name;
    Rect area;
    bool primary = false;
};

class X11MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        platform_ = CreateX11Platform(error);
        ASSERT_TRUE(platform_) << error;
        if (platform_->desktopSize() != kScreen)
            GTEST_SKIP() << "needs a screen of 3200 x 1080 (x11-session.sh --screen 3200x1080)";
        output_ = ConnectedOutput(probe_.display());
        ASSERT_FALSE(output_.empty()) << "the server has no connected output";
        pump_ = [this] { pump(); };
    }

    void TearDown() override {
        if (platform_ && !output_.empty()) restore();
    }

    // The display's monitors as they were, for the next case.
    void restore() {
        for (const std::string& name : declared_)
            RunProgram({"xrandr", "--delmonitor", name}, pump_);
        declared_.clear();
        if (outputOff_) RunProgram({"xrandr", "--output", output_, "--auto"}, pump_);
        outputOff_ = false;
        EXPECT_TRUE(
            WaitUntil([&] { return Describe(platform_->monitors()) == kOutputAlone; }, pump_))
            << "the display kept " << Describe(platform_->monitors());
    }

    void pump() {
        Event event;
        while (platform_->pollEvent(event))
            events_.push_back(event);
    }

    // Once xrandr has ended the server has sent what it caused; a round trip of the
    // platform's own brings those events in.
    void settle() {
        platform_->desktopSize();
        pump();
    }

    int displayChanges() const {
        int count = 0;
        for (const Event& event : events_)
            count += event.type == EventType::DisplayChanged;
        return count;
    }

    // A monitor as xrandr --setmonitor takes it: "*NAME" for the primary, W/MMxH/MM+X+Y
    // at 96 dpi, and the output for the first one declared.
    ::testing::AssertionResult declare(const Declared& monitor) {
        const Rect& area = monitor.area;
        const auto millimetres = [](int pixels) { return std::to_string(pixels * 254 / 960); };
        const std::string geometry =
            std::to_string(area.width()) + "/" + millimetres(area.width()) + "x" +
            std::to_string(area.height()) + "/" + millimetres(area.height()) + "+" +
            std::to_string(area.left) + "+" + std::to_string(area.top);
        const bool first = declared_.empty();
        declared_.push_back(monitor.name);
        const auto result = RunProgram(
            {"xrandr", "--setmonitor", std::string(monitor.primary ? "*" : "") + monitor.name,
             geometry, first ? output_ : "none"},
            pump_);
        if (result.status == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xrandr --setmonitor " << monitor.name << " "
                                             << geometry << ": " << result.output;
    }

    std::unique_ptr<Platform> platform_;
    Probe probe_;
    x11test::Pump pump_;
    std::vector<Event> events_;
    std::string output_;
    std::vector<std::string> declared_;
    bool outputOff_ = false;
};

struct ArrangementCase {
    const char* what;
    std::vector<Declared> declared;
    const char* monitors;  // as Describe writes them
};

TEST_F(X11MonitorTest, DeclaredArrangementsAreReadBack) {
    const ArrangementCase cases[] = {
        {"the output alone", {}, kOutputAlone},
        {"side by side, of different heights",
         {{"L", {0, 0, 1920, 1080}, true}, {"R", {1920, 0, 3200, 720}}},
         "1920x1080+0+0* 1280x720+1920+0"},
        {"the primary on the right",
         {{"L", {0, 0, 1280, 720}}, {"R", {1280, 0, 3200, 1080}, true}},
         "1920x1080+1280+0* 1280x720+0+0"},
        {"two stacked beside a third",
         {{"A", {0, 0, 1280, 540}},
          {"B", {0, 540, 1280, 1080}},
          {"C", {1280, 0, 3200, 1080}, true}},
         "1920x1080+1280+0* 1280x540+0+0 1280x540+0+540"},
        {"none named primary: the first",
         {{"A", {0, 0, 1600, 1080}}, {"B", {1600, 180, 3200, 1080}}},
         "1600x1080+0+0* 1600x900+1600+180"},
        {"one reaching past the screen's edge",
         {{"L", {0, 0, 1920, 1080}, true}, {"R", {1920, 0, 3840, 1080}}},
         "1920x1080+0+0* 1280x1080+1920+0"},
    };
    for (const ArrangementCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Declared& monitor : c.declared)
            ASSERT_TRUE(declare(monitor));
        EXPECT_EQ(Describe(platform_->monitors()), c.monitors);
        restore();
    }
}

TEST_F(X11MonitorTest, WithNoMonitorAtAllTheScreenIsOne) {
    // With its only output off the server lists no monitor; the screen keeps its size.
    outputOff_ = true;
    RunProgram({"xrandr", "--output", output_, "--off"}, pump_);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return RunProgram({"xrandr", "--listactivemonitors"}, pump_)
                       .output.find("Monitors: 0") != std::string::npos;
        },
        pump_))
        << "the output did not go off";
    ASSERT_EQ(platform_->desktopSize(), kScreen);
    EXPECT_EQ(Describe(platform_->monitors()), kOutputAlone);
}

TEST_F(X11MonitorTest, ChangesOfTheMonitorsAreReportedOnce) {
    // What the server tells every client that watches the root.
    XSelectInput(probe_.display(), probe_.root(), StructureNotifyMask);
    const auto rootTold = [&] {
        XSync(probe_.display(), False);
        XEvent event;
        bool told = false;
        while (XCheckTypedWindowEvent(probe_.display(), probe_.root(), ConfigureNotify, &event))
            told = true;
        return told;
    };
    ASSERT_EQ(Describe(platform_->monitors()), kOutputAlone);
    settle();
    rootTold();
    events_.clear();

    ASSERT_TRUE(declare({"L", {0, 0, 1920, 1080}, true}));
    settle();
    EXPECT_EQ(displayChanges(), 1) << "declaring a monitor";
    EXPECT_EQ(Describe(platform_->monitors()), "1920x1080+0+0*");

    // The server's list changes, but not the part of it on the screen.
    ASSERT_TRUE(rootTold());
    events_.clear();
    ASSERT_TRUE(declare({"X", {3200, 0, 4000, 600}}));
    settle();
    ASSERT_TRUE(rootTold()) << "the server did not tell of the monitor past the edge";
    EXPECT_EQ(displayChanges(), 0) << "a monitor wholly past the screen's edge";

    events_.clear();
    restore();
    settle();
    EXPECT_EQ(displayChanges(), 1) << "removing both";
    EXPECT_EQ(Describe(platform_->monitors()), kOutputAlone);
}

}  // namespace
}  // namespace huevista
