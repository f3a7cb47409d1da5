// The About window: layout, placement, modal showing, keys, dragging and links.

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "support/shapes.h"
#include "toolkit/png_writer.h"

namespace huevista::testing {
namespace {

struct AboutRow {
    const char* name;
    Rect bounds;
};

// Rows are compared with the window's controls by index, so their order matters as much as their
// names.
const AboutRow kAboutLayout[] = {
    {"brdFormBorder", At(0, 0, 347, 201)}, {"RzLabel1", At(0, 0, 26, 201)},
    {"RzLabel2", At(104, 16, 161, 29)},    {"RzLabel4", At(40, 67, 290, 18)},
    {"RzLabel5", At(40, 112, 194, 13)},    {"RzURLLabel1", At(56, 128, 165, 13)},
    {"RzLabel6", At(40, 146, 103, 13)},    {"RzURLLabel2", At(56, 162, 191, 13)},
    {"Image1", At(40, 8, 57, 57)},         {"btnClose", At(2, 4, 23, 23)},
    {"btnClose2", At(264, 148, 75, 25)},
};

class About : public ProgramTest {
  protected:
    // Only adds the click on the help button to the script; the window opens once the test calls
    // run(). Input queued after this is therefore played while the window is up.
    void openAbout() {
        desktop.click(centreOf(main().btnHelp));
        desktop.settle();
    }
};

TEST_F(About, LayoutTable) {
    const auto& controls = help().controls();
    // This has to stop the test on a mismatch, since the loop below indexes both sequences by the
    // length of the table.
    ASSERT_EQ(controls.size(), std::size(kAboutLayout));
    for (std::size_t i = 0; i < std::size(kAboutLayout); ++i) {
        EXPECT_EQ(controls[i]->name(), kAboutLayout[i].name);
        EXPECT_EQ(controls[i]->bounds(), kAboutLayout[i].bounds) << kAboutLayout[i].name;
    }
    EXPECT_EQ(help().clientSize(), (Size{347, 201}));
    EXPECT_TRUE(help().keyPreview());
    EXPECT_EQ(help().caption(), "frmHelp");
    EXPECT_EQ(help().RzLabel1.caption(), "  About Huevista");
    EXPECT_EQ(help().RzLabel2.caption(), "Huevista");
    EXPECT_EQ(help().RzLabel2.font(), (FontSpec{"Verdana", -24, true, true, false}));
    EXPECT_EQ(help().RzLabel2.textColor(), Color{10040166});
    EXPECT_EQ(help().RzLabel4.caption(), "Version 1.2");
    EXPECT_EQ(help().RzLabel4.font(), (FontSpec{"Verdana", -16, true, false, false}));
    EXPECT_EQ(help().RzLabel5.caption(), "Product and company information");
    EXPECT_EQ(help().RzLabel6.caption(), "Technical Support");
    EXPECT_EQ(help().RzURLLabel1.font(), (FontSpec{"Verdana", -11, true, false, true}));
    EXPECT_EQ(help().RzURLLabel1.textColor(), Color{10040166});
    EXPECT_EQ(help().RzURLLabel1.target(), "https://www.norvale.example/huevista");
    EXPECT_EQ(help().RzURLLabel2.target(), "mailto:support@norvale.example");
    EXPECT_EQ(help().btnClose.hint(), "Close Huevista");
    EXPECT_EQ(help().btnClose2.caption(), "&Close");
    EXPECT_EQ(help().defaultButton(), &help().btnClose2);
    EXPECT_EQ(help().cancelButton(), &help().btnClose2);
    EXPECT_EQ(help().Image1.picture().size(), (Size{124, 125})) << "the logo, shown at 57 x 57";
    EXPECT_FALSE(help().visible());
}

struct CentreCase {
    Size screen;
    Point expected;
};

class AboutCentre : public ::testing::TestWithParam<CentreCase> {};

// Each coordinate is half the room left over, with the fraction dropped, and at least 0. A 1280 x
// 800 screen leaves 933 x 599 around a 347 x 201 window, giving (466, 299); a 300 x 150 one leaves
// -47 x -51, giving (0, 0). The axes are independent: 200 x 1000 gives 0 across and 399 down.
TEST_P(AboutCentre, HalvedTowardZeroAndNeverNegative) {
    EXPECT_EQ(CentredOnDesktop(GetParam().screen, {347, 201}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AboutCentre,
    ::testing::Values(CentreCase{{1280, 800}, {466, 299}}, CentreCase{{1281, 801}, {467, 300}},
                      CentreCase{{3840, 1080}, {1746, 439}},  // two monitors side by side
                      CentreCase{{348, 202}, {0, 0}}, CentreCase{{346, 200}, {0, 0}},
                      CentreCase{{300, 150}, {0, 0}}, CentreCase{{200, 1000}, {0, 399}}));

TEST_F(About, FirstShowingCentresOnTheVirtualScreen) {
    // The size has to change before the window first opens, as that showing works out the
    // position: (2561 - 347) / 2 = 1107 and (1441 - 201) / 2 = 620.
    desktop.setScreen(Bitmap(2561, 1441));
    openAbout();
    run();
    EXPECT_TRUE(help().visible());
    EXPECT_EQ(help().position(), (Point{1107, 620}));
}

TEST_F(About, OpensModallyWithTheFocusOnTheCloseGlyph) {
    openAbout();
    run();  // the script ends while the About window is open
    EXPECT_TRUE(help().visible());
    EXPECT_EQ(help().focusedControl(), &help().btnClose);
    EXPECT_EQ(desktop.activeWindow(), help().handle());
    EXPECT_TRUE(screenShows(help())) << "above the panel";
    EXPECT_TRUE(screenMatchesFullRepaint(help()));
}

// The click on the pick button is scripted between the opening and Escape, so it arrives while the
// About window is modal and must be dropped, not kept for later. The second click, after the
// close, shows that the block is lifted.
TEST_F(About, MainWindowWaitsAndTakesNoInputMeanwhile) {
    openAbout();
    desktop.click(centreOf(main().btnPickColor));
    desktop.settle();
    desktop.pressKey(Key::Escape);
    desktop.settle();
    run();
    EXPECT_FALSE(main().picker.FPicking) << "the pick button was not reachable";
    EXPECT_FALSE(help().visible());
    clickOn(main().btnPickColor);
    EXPECT_TRUE(main().picker.FPicking) << "and is again once the About window has closed";
}

struct CloseKeyCase {
    const char* what;
    Key key;
};

class AboutKeys : public About, public ::testing::WithParamInterface<CloseKeyCase> {};

// The window opens with the focus on the close glyph, so Enter goes to that glyph and not to the
// default button.
TEST_P(AboutKeys, CloseTheWindow) {
    openAbout();
    desktop.pressKey(GetParam().key);
    desktop.settle();
    run();
    EXPECT_FALSE(help().visible()) << GetParam().what;
    EXPECT_TRUE(main().visible());
    // Where the About window lay, the screen shows the panel and the desktop again.
    const Rect about = screenRect(help()), panel = screenRect(main());
    EXPECT_TRUE(screenShows(main()));
    // This is the part of the About window's rows to the right of the panel, where only the
    // desktop lies behind it.
    EXPECT_TRUE(screenShowsDesktop({panel.right, about.top, about.right, about.bottom}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AboutKeys,
    ::testing::Values(CloseKeyCase{"Esc presses the cancel button", Key::Escape},
                      CloseKeyCase{"Enter presses the focused glyph", Key::Enter}),
    [](const auto& test) {
        // googletest accepts only letters, digits and underscores in these names, so the case's
        // description, which has blanks, can't serve.
        return std::string(test.param.key == Key::Escape ? "Escape" : "Enter");
    });

TEST_F(About, EnterOnTheSecondButtonClosesToo) {
    openAbout();
    // The focus starts on the glyph; without the Tab, Enter would press that one and the second
    // button would go untested.
    desktop.pressKey(Key::Tab);
    desktop.pressKey(Key::Enter);
    desktop.settle();
    run();
    EXPECT_FALSE(help().visible());
}

TEST_F(About, ReopensWhereItWasDraggedTo) {
    openAbout();
    run();
    const Point start = help().position();
    // The point (10, 150) is on the strip by which the window is dragged, well below the close
    // glyph, whose last row is 26.
    const Point grip = onScreen(help(), {10, 150});
    desktop.pressMouse(grip);
    desktop.moveMouse({grip.x - 200, grip.y - 100});
    desktop.releaseMouse({grip.x - 200, grip.y - 100});
    desktop.pressKey(Key::Escape);
    desktop.settle();
    run();
    ASSERT_FALSE(help().visible());
    const Point dragged{start.x - 200, start.y - 100};
    EXPECT_EQ(help().position(), dragged);

    openAbout();
    run();
    EXPECT_EQ(help().position(), dragged) << "only the first showing centres it";
}

struct StripCase {
    const char* what;
    Point client;
    bool drags;
};

class AboutStrip : public About, public ::testing::WithParamInterface<StripCase> {};

// The strip's label fills columns 0 to 25, yet a press at column 26 must still drag and one at 27
// must not. Row 200 is the last of a window 201 high. The point (13, 15) lies within the strip
// too, but the close glyph is there and takes the press.
TEST_P(AboutStrip, DragsFromTheStripWithInclusiveBounds) {
    openAbout();
    run();
    const Point at = onScreen(help(), GetParam().client);
    desktop.pressMouse(at);
    desktop.moveMouse({at.x + 30, at.y + 30});
    desktop.releaseMouse({at.x + 30, at.y + 30});
    desktop.settle();
    run();
    EXPECT_EQ(desktop.captureDrags(), GetParam().drags ? 1 : 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Points, AboutStrip,
    ::testing::Values(StripCase{"strip's left column", {0, 100}, true},
                      StripCase{"strip's bottom row", {10, 200}, true},
                      StripCase{"left + 26, just right of the strip", {26, 100}, true},
                      StripCase{"left + 27", {27, 100}, false},
                      StripCase{"the program's name", {150, 30}, false},
                      StripCase{"the logo", {60, 30}, false},
                      StripCase{"the close glyph keeps its click", {13, 15}, false}),
    [](const auto& test) {
        // Coordinates make unique names such as x26y100. A negative one would put a minus sign in
        // the name, which googletest rejects.
        return "x" + std::to_string(test.param.client.x) + "y" +
               std::to_string(test.param.client.y);
    });

TEST_F(About, LinkOpensItsTargetAndTurnsVisited) {
    openAbout();
    run();
    EXPECT_EQ(help().RzURLLabel1.cursor(), PointerShape::Hand);
    desktop.click(centreOf(help().RzURLLabel1));
    desktop.click(centreOf(help().RzURLLabel2));
    desktop.settle();
    run();
    EXPECT_EQ(desktop.openedLinks(),
              (std::vector<std::string>{"https://www.norvale.example/huevista",
                                        "mailto:support@norvale.example"}));
    EXPECT_TRUE(help().RzURLLabel1.visited());
    EXPECT_EQ(help().RzURLLabel1.textColor(), Color{8388736});
    EXPECT_EQ(help().RzURLLabel2.textColor(), Color{8388736});
    // The pointer still rests on the second link after its click, so the window keeps the hand.
    EXPECT_EQ(desktop.window(help().handle())->cursor, PointerShape::Hand);
    EXPECT_TRUE(screenMatchesFullRepaint(help())) << "both links show visited";
}

TEST_F(About, RefusedLinkStaysUnvisited) {
    // Set before the script is played, so that the click already meets the refusal.
    desktop.refuseLinks = true;
    openAbout();
    desktop.click(centreOf(help().RzURLLabel1));
    desktop.settle();
    run();
    EXPECT_FALSE(help().RzURLLabel1.visited());
    EXPECT_EQ(help().RzURLLabel1.textColor(), Color{10040166});
    EXPECT_TRUE(help().visible()) << "nothing else happens";
}

TEST_F(About, RendersTheLogoStretched) {
    openAbout();
    run();
    const Bitmap& surface = help().surface();
    EXPECT_EQ(ToColor(surface.pixel(2, 150)), Color{10040166}) << "strip";
    // The logo's white centre and its blue rim land inside the 57 x 57 box.
    EXPECT_EQ(ToColor(surface.pixel(40 + 25, 8 + 25)), colors::kWhite);
    // Points here are relative to the control: (25, 25) in Image1, which starts at (40, 8), is the
    // surface point (65, 33) read above. Checking both shows that what was drawn also reached the
    // screen.
    EXPECT_EQ(screenColorAt(help().RzLabel1, {2, 150}), Color{10040166}) << "strip on the screen";
    EXPECT_EQ(screenColorAt(help().Image1, {25, 25}), colors::kWhite) << "logo on the screen";

    // For people to look at: the About window, in the build folder.
    EXPECT_TRUE(WritePng(surface, std::string(HUEVISTA_PICTURES_DIR) + "/about_window.png"));
}

}  // namespace
}  // namespace huevista::testing
