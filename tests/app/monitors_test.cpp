// Several monitors: a pick covers every one of them, reads the pixel under the pointer on
// each, never samples what no monitor shows, and brings the panel back on the monitor
// that held the pointer; the About window opens where a monitor shows it.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace huevista::testing {
namespace {

struct Arrangement {
    const char* name;
    std::vector<Monitor> monitors;  // the first is the primary
    Point onSecond;                 // a point on the second monitor
    Point aboutAt;                  // where the About window first opens
};

void PrintTo(const Arrangement& arrangement, std::ostream* out) {
    *out << arrangement.name;
}

Rect Union(const std::vector<Monitor>& monitors) {
    Rect all;
    for (const Monitor& monitor : monitors)
        all = all.united(monitor.area);
    return all;
}

std::string Html(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

class Monitors : public ProgramTest, public ::testing::WithParamInterface<Arrangement> {
  protected:
    void SetUp() override {
        const Arrangement& a = GetParam();
        screen = Union(a.monitors);
        Bitmap picture(screen.width(), screen.height());
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                picture.setPixel(x, y, ToPixel(GradientColorAt({x + screen.left, y + screen.top})));
        desktop.setScreen(std::move(picture), screen.topLeft());
        desktop.setMonitors(a.monitors);
        start();
    }

    // Starts a pick with the hot key, the pointer at `pointer`.
    void pickWithThePointerAt(Point pointer) {
        desktop.moveMouse(pointer);
        desktop.pressHotKey();
        run();
        ASSERT_TRUE(main().picker.FPicking);
    }

    Rect screen;
};

TEST_P(Monitors, TheOverlayCoversTheVirtualScreen) {
    pickWithThePointerAt(GetParam().onSecond);
    const NullPlatform::WindowState* overlay = desktop.window(this->overlay().handle());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->bounds, screen);
    EXPECT_TRUE(overlay->visible);
}

TEST_P(Monitors, ThePanelComesBackOnTheMonitorThatHeldThePointer) {
    for (const Monitor& monitor : GetParam().monitors) {
        SCOPED_TRACE(std::to_string(monitor.area.left) + "," + std::to_string(monitor.area.top));
        const Point pointer{monitor.area.left + 40, monitor.area.top + 30};
        pickWithThePointerAt(pointer);
        const Point expected{monitor.area.right - 172 - 60, monitor.area.bottom - 434 - 60};
        EXPECT_EQ(main().position(), expected);
        EXPECT_EQ(
            Rect::FromSize(main().position(), main().clientSize()).intersected(monitor.area).size(),
            main().clientSize())
            << "wholly on the monitor";
        desktop.click(pointer);  // ends the pick
        run();
        ASSERT_FALSE(main().picker.FPicking);
    }
}

TEST_P(Monitors, SamplesOnEveryMonitorReadThePixelUnderThePointer) {
    pickWithThePointerAt(GetParam().onSecond);
    for (const Monitor& monitor : GetParam().monitors) {
        const Point at{monitor.area.left + 101, monitor.area.top + 57};
        desktop.moveMouse(at);
        run();
        EXPECT_EQ(main().edHTML.text(), Html(GradientColorAt(at)))
            << at.x << "," << at.y << " on the monitor at " << monitor.area.left;
        // The lens at 2x: lens pixel (72, 72) shows the screen pixel right of and below
        // the sample.
        EXPECT_EQ(ToColor(main().imgZoom.picture().pixel(72, 72)),
                  GradientColorAt({at.x + 1, at.y + 1}))
            << "the lens looks elsewhere";
    }
}

TEST_P(Monitors, TheAboutWindowOpensWhereAMonitorShowsIt) {
    main().btnHelp.click();
    EXPECT_EQ(help().position(), GetParam().aboutAt);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, Monitors,
    ::testing::Values(
        // Side by side, the second one lower: a dead corner below it. The virtual
        // screen's centre lies on the primary.
        Arrangement{"SideBySideOfDifferentHeights",
                    {{.area = {0, 0, 1920, 1080}, .primary = true}, {.area = {1920, 0, 3200, 720}}},
                    {2500, 300},
                    {(3200 - 347) / 2, (1080 - 201) / 2}},
        // Left of the primary, at negative x.
        Arrangement{"LeftOfThePrimary",
                    {{.area = {0, 0, 1920, 1080}, .primary = true}, {.area = {-1280, 0, 0, 1024}}},
                    {-600, 500},
                    {-1280 + (3200 - 347) / 2, (1080 - 201) / 2}},
        // Above the primary, at negative y.
        Arrangement{"AboveThePrimary",
                    {{.area = {0, 0, 1920, 1080}, .primary = true}, {.area = {240, -900, 1680, 0}}},
                    {900, -450},
                    {(1920 - 347) / 2, -900 + (1980 - 201) / 2}},
        // A gap between them: the virtual screen's centre is in it, so the About window
        // centres on the primary.
        Arrangement{"WithAGap",
                    {{.area = {0, 0, 1280, 800}, .primary = true}, {.area = {1400, 0, 2680, 800}}},
                    {2000, 400},
                    {(1280 - 347) / 2, (800 - 201) / 2}}),
    [](const auto& test) { return std::string(test.param.name); });

// Where no monitor shows anything, nothing is sampled, and the lens shows the grey it
// shows beyond the screen's edge.
TEST(MonitorsDeadArea, IsNeverSampledAndShowsGreyInTheLens) {
    NullPlatform desktop({3200, 1080});
    desktop.setScreen(GradientScreen({3200, 1080}));
    desktop.setMonitors(
        {{.area = {0, 0, 1920, 1080}, .primary = true}, {.area = {1920, 0, 3200, 720}}});
    HuevistaApp program(desktop);
    TfrmMainForm& main = program.frmMainForm;
    main.show();
    desktop.moveMouse({2500, 300});
    desktop.pressHotKey();
    program.application.run();
    ASSERT_TRUE(main.picker.FPicking);

    const Point nearTheEdge{2300, 715};  // on the right monitor, five rows above its bottom
    desktop.moveMouse(nearTheEdge);
    program.application.run();
    const std::string onTheMonitor = main.edHTML.text();
    EXPECT_EQ(onTheMonitor, Html(GradientColorAt(nearTheEdge)));
    // At 2x the lens's lower half shows the 35 rows below the point: five of the monitor,
    // then the dead corner.
    const Bitmap& lens = main.imgZoom.picture();
    EXPECT_EQ(ToColor(lens.pixel(70 + 20, 70 + 30)), MakeColor(240, 240, 240));
    EXPECT_EQ(ToColor(lens.pixel(70 + 20, 70 + 4)), GradientColorAt({2300 + 10, 715 + 2}));

    desktop.moveMouse({2500, 900});  // below the right monitor
    program.application.run();
    EXPECT_EQ(main.edHTML.text(), onTheMonitor) << "the dead corner was sampled";
}

// On a monitor of another dpi the panel comes back at that monitor's scale, and wholly on
// it: its place is worked out from the size it takes there.
TEST(MonitorsOfTwoScales, ThePanelLandsWhollyOnTheMonitorAtItsScale) {
    NullPlatform desktop({3200, 1080});
    desktop.setScreen(GradientScreen({3200, 1080}));
    const Rect second{1920, 0, 3200, 1080};
    desktop.setMonitors(
        {{.area = {0, 0, 1920, 1080}, .primary = true, .dpi = 96}, {.area = second, .dpi = 144}});
    HuevistaApp program(desktop);
    TfrmMainForm& main = program.frmMainForm;
    main.show();
    ASSERT_EQ(main.clientSize(), (Size{172, 434}));
    desktop.moveMouse({2500, 300});
    desktop.pressHotKey();
    program.application.run();
    ASSERT_TRUE(main.picker.FPicking);

    EXPECT_EQ(main.clientSize(), (Size{258, 651}));
    EXPECT_EQ(main.position(), (Point{3200 - 258 - 60, 1080 - 651 - 60}));
    const NullPlatform::WindowState* window = desktop.window(main.handle());
    EXPECT_EQ(window->bounds.intersected(second), window->bounds) << "wholly on the monitor";
}

}  // namespace
}  // namespace huevista::testing
