// The screen pick through the whole program on the headless desktop.

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "sampling/lens.h"

namespace huevista::testing {
namespace {

constexpr Color kSampleColor = MakeColor(18, 52, 86);
constexpr Point kSamplePoint{100, 100};

class Pick : public ProgramTest {
  protected:
    void SetUp() override {
        desktop.setScreen(GradientScreen({1280, 800}));
        desktop.screen().setPixel(kSamplePoint.x, kSamplePoint.y, ToPixel(kSampleColor));
        start();
    }

    // Clicks the pick button and lets the program settle with the pick running.
    void startPickWithButton() {
        desktop.click(centreOf(main().btnPickColor));
        desktop.settle();
        run();
    }
    void moveOverOverlay(Point at) {
        desktop.moveMouse(at);
        desktop.settle();
        run();
    }
    void clickOverlay(Point at) {
        desktop.click(at);
        desktop.settle();
        run();
    }
    std::vector<std::string> readouts() {
        std::vector<std::string> texts;
        for (const Edit* field :
             {&main().edRed, &main().edGreen, &main().edBlue, &main().edDelphi, &main().edC,
              &main().edHTML, &main().edH, &main().edS, &main().edL})
            texts.push_back(field->text());
        return texts;
    }
    Bitmap idleFace() {
        Bitmap face(140, 140);
        PaintLensFace(face);
        return face;
    }
};

struct PickState {
    bool picking;
    bool pickButtonEnabled;
    bool overlayShown;
};

PickState StateOf(TfrmMainForm& panel, TfrmDesktop& overlay) {
    return {panel.picker.FPicking, panel.btnPickColor.enabled(), overlay.visible()};
}

bool operator==(const PickState& a, const PickState& b) {
    return a.picking == b.picking && a.pickButtonEnabled == b.pickButtonEnabled &&
           a.overlayShown == b.overlayShown;
}

TEST_F(Pick, StatesFromIdleToPickingAndBack) {
    const PickState idle{false, true, false}, picking{true, false, true};
    EXPECT_TRUE(StateOf(main(), overlay()) == idle);
    startPickWithButton();
    EXPECT_TRUE(StateOf(main(), overlay()) == picking);
    moveOverOverlay({300, 300});
    EXPECT_TRUE(StateOf(main(), overlay()) == picking) << "a sample changes no state";
    clickOverlay({300, 300});
    EXPECT_TRUE(StateOf(main(), overlay()) == idle);
}

TEST_F(Pick, OverlayCoversTheScreenBelowThePanel) {
    startPickWithButton();
    const NullPlatform::WindowState* cover = desktop.window(overlay().handle());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->bounds, (Rect{0, 0, 1280, 800}));
    EXPECT_EQ(cover->options.kind, WindowKind::Overlay);
    const std::vector<WindowHandle> order = desktop.stackingOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], overlay().handle());
    EXPECT_EQ(order[1], main().handle()) << "the panel stays above the overlay";
    EXPECT_EQ(desktop.activeWindow(), main().handle());
    // What the user sees: the whole panel, over the frozen picture of the screen.
    EXPECT_TRUE(screenShows(main())) << "the overlay covers the panel";
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
    EXPECT_EQ(desktop.sleptMilliseconds(), 50) << "the screen settles before the capture";
}

TEST_F(Pick, PanelMovesToTheLowerRightAndStaysThere) {
    startPickWithButton();
    EXPECT_EQ(main().position(), (Point{1280 - 232, 800 - 494}));
    moveOverOverlay({300, 300});
    clickOverlay({300, 300});
    EXPECT_EQ(main().position(), (Point{1048, 306})) << "not moved back after the pick";
}

TEST_F(Pick, SnapshotHoldsTheScreenWithoutThePanel) {
    startPickWithButton();
    const Bitmap& snapshot = overlay().snapshot();
    ASSERT_EQ(snapshot.size(), (Size{1280, 800}));
    // Where the panel stood at (380, 173) the snapshot shows the desktop underneath.
    for (const Point p : {Point{400, 200}, Point{500, 500}, Point{381, 174}})
        EXPECT_EQ(ToColor(snapshot.pixel(p.x, p.y)), GradientColorAt(p)) << p.x << "," << p.y;
}

TEST_F(Pick, ASampleFillsTheLensSwatchAndNineFields) {
    startPickWithButton();
    moveOverOverlay(kSamplePoint);
    EXPECT_EQ(main().shColor.brushColor(), kSampleColor);
    EXPECT_EQ(readouts(), (std::vector<std::string>{"18", "52", "86", "$00563412", "0x563412",
                                                    "#123456", "58", "65", "20"}));
    // Magnified twice, the sampled pixel is the block just right of and below the centre.
    EXPECT_EQ(ToColor(main().imgZoom.picture().pixel(71, 71)), kSampleColor);

    // And on the screen: the swatch inside its outline, the lens, and every field as a
    // full repaint of the panel draws them.
    EXPECT_TRUE(screenFilled(main().shColor, kSampleColor, 1));
    EXPECT_TRUE(SamePixels(screenAt(main().imgZoom), main().imgZoom.picture()));
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
}

TEST_F(Pick, LastSampleStaysAfterTheClickAndCanBeCopied) {
    startPickWithButton();
    moveOverOverlay({300, 300});
    moveOverOverlay(kSamplePoint);
    clickOverlay(kSamplePoint);
    EXPECT_EQ(main().edHTML.text(), "#123456");
    EXPECT_EQ(main().shColor.brushColor(), kSampleColor);
    EXPECT_TRUE(screenFilled(main().shColor, kSampleColor, 1));
    clickOn(main().edDelphi);
    EXPECT_EQ(desktop.clipboard(), "$00563412");
    clickOn(main().edRed);
    EXPECT_EQ(desktop.clipboard(), "18");
    // On the screen the field copied last has the focus colour, the one before its own.
    EXPECT_EQ(screenColorAt(main().edRed, {2, 2}), main().edRed.focusColor());
    EXPECT_EQ(screenColorAt(main().edDelphi, {2, 2}), main().edDelphi.currentColor());
    EXPECT_NE(main().edDelphi.currentColor(), main().edDelphi.focusColor());
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
}

TEST_F(Pick, TheScreenStaysFrozenWhileThePickRuns) {
    startPickWithButton();
    desktop.screen().fill(0x00FF00);  // an animation, say, changes the screen
    moveOverOverlay(kSamplePoint);
    EXPECT_EQ(main().edHTML.text(), "#123456") << "sampled from the snapshot";
    EXPECT_EQ(ToColor(overlay().snapshot().pixel(kSamplePoint.x, kSamplePoint.y)), kSampleColor);
    const Bitmap onScreen = desktop.composite();
    EXPECT_EQ(ToColor(onScreen.pixel(kSamplePoint.x, kSamplePoint.y)), kSampleColor)
        << "the overlay still shows the frozen picture";
    EXPECT_EQ(ToColor(main().imgZoom.picture().pixel(71, 71)), kSampleColor);
}

// The lens copies from the snapshot, so the panel on top of the overlay never appears in
// it, even when the pointer is right beside the panel.
TEST_F(Pick, LensNeverShowsThePanel) {
    startPickWithButton();
    const Point besidePanel{1280 - 232 - 3, 400};
    moveOverOverlay(besidePanel);
    const Bitmap& lens = main().imgZoom.picture();
    const LensGeometry g = LensGeometry::For({140, 140}, besidePanel, 1);
    for (const int x : {100, 110, 120}) {  // these columns magnify pixels under the panel
        const Point source{g.source.left + x / 2, g.source.top + 30 / 2};
        EXPECT_EQ(ToColor(lens.pixel(x, 30)), GradientColorAt(source)) << x;
    }
}

TEST_F(Pick, TwoQuickStartsTakeOneSnapshot) {
    desktop.pressHotKey();
    desktop.pressHotKey();  // arrives while the first pick is being set up
    desktop.click(centreOf(main().btnPickColor));
    run();
    EXPECT_EQ(desktop.captures(), 1);
    EXPECT_TRUE(main().picker.FPicking);
}

TEST_F(Pick, PickEndedWithoutASampleLeavesTheIdleFace) {
    startPickWithButton();
    desktop.pressMouse({10, 10});  // a click with no movement before it
    desktop.releaseMouse({10, 10});
    desktop.settle();
    run();
    EXPECT_FALSE(main().picker.FPicking);
    EXPECT_TRUE(SamePixels(main().imgZoom.picture(), idleFace()));
    EXPECT_EQ(main().shColor.brushColor(), colors::kWhite);
    for (const std::string& text : readouts())
        EXPECT_EQ(text, "");
    EXPECT_TRUE(SamePixels(screenAt(main().imgZoom), idleFace()));
    EXPECT_TRUE(screenFilled(main().shColor, colors::kWhite, 1));
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
}

TEST_F(Pick, SliderChangesNothingUntilTheNextSample) {
    startPickWithButton();
    moveOverOverlay(kSamplePoint);
    const Bitmap before = main().imgZoom.picture().clone();
    const Bitmap sliderBefore = screenAt(main().tbZoomFactor);
    main().setFocus(&main().tbZoomFactor);
    desktop.pressKey(Key::Right);
    desktop.pressKey(Key::Right);
    desktop.settle();
    run();
    EXPECT_EQ(main().tbZoomFactor.position(), 3);
    EXPECT_EQ(main().picker.FZoomShift, 3);
    EXPECT_TRUE(SamePixels(main().imgZoom.picture(), before));
    // On the screen the thumb has moved and the lens has not changed.
    EXPECT_FALSE(SamePixels(screenAt(main().tbZoomFactor), sliderBefore));
    EXPECT_TRUE(SamePixels(screenAt(main().imgZoom), before));
    EXPECT_TRUE(screenMatchesFullRepaint(main()));

    moveOverOverlay(kSamplePoint);
    // A 17-pixel source: the sampled pixel is the block from 66 to 74 in each direction.
    const Bitmap& lens = main().imgZoom.picture();
    EXPECT_EQ(ToColor(lens.pixel(66, 68)), kSampleColor);
    EXPECT_EQ(ToColor(lens.pixel(74, 68)), kSampleColor);
    EXPECT_NE(ToColor(lens.pixel(65, 68)), kSampleColor);
    EXPECT_NE(ToColor(lens.pixel(75, 68)), kSampleColor);
    EXPECT_TRUE(SamePixels(screenAt(main().imgZoom), lens));
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
}

TEST_F(Pick, SliderChangesNothingWithoutAPick) {
    const Bitmap before = main().imgZoom.picture().clone();
    const Bitmap sliderBefore = screenAt(main().tbZoomFactor);
    main().tbZoomFactor.setPosition(3);
    application().updateForms();
    EXPECT_EQ(main().picker.FZoomShift, 3);
    EXPECT_TRUE(SamePixels(main().imgZoom.picture(), before));
    EXPECT_FALSE(SamePixels(screenAt(main().tbZoomFactor), sliderBefore));
    EXPECT_TRUE(SamePixels(screenAt(main().imgZoom), before));
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
}

// A pick whose capture fails ends at once and cleanly.
TEST_F(Pick, FailedCaptureEndsThePick) {
    desktop.failCapture = true;
    startPickWithButton();
    EXPECT_FALSE(main().picker.FPicking);
    EXPECT_TRUE(main().btnPickColor.enabled());
    EXPECT_FALSE(overlay().visible());
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(desktop.window(main().handle())->visible, true);

    desktop.failCapture = false;
    startPickWithButton();
    EXPECT_TRUE(main().picker.FPicking) << "the next pick works";
}

// The desktop may refuse the screen (a Wayland desktop asks the user): the pick button's
// hint says so, until a pick succeeds.
TEST_F(Pick, FailedCaptureSaysWhyOnThePickButton) {
    desktop.failCapture = true;
    desktop.captureFailure = "The desktop did not allow Huevista to read the screen.";
    startPickWithButton();
    EXPECT_FALSE(main().picker.FPicking);
    EXPECT_EQ(main().btnPickColor.hint(), desktop.captureFailure);

    desktop.failCapture = false;
    startPickWithButton();
    EXPECT_TRUE(main().picker.FPicking);
    EXPECT_EQ(main().btnPickColor.hint(), "");
}

TEST_F(Pick, SnapshotMemoryIsReusedByTheNextPickOfTheSameSize) {
    startPickWithButton();
    clickOverlay({5, 5});
    const Pixel* first = overlay().snapshot().row(0);
    startPickWithButton();
    EXPECT_EQ(overlay().snapshot().row(0), first);
    clickOverlay({5, 5});
}

TEST_F(Pick, MainWindowStaysUsableDuringAPick) {
    startPickWithButton();
    main().edHTML.setText("#ABCDEF");
    clickOn(main().edHTML);
    EXPECT_EQ(desktop.clipboard(), "#ABCDEF");
    EXPECT_TRUE(main().picker.FPicking);
}

TEST_F(Pick, CloseDuringAPickEndsTheProgram) {
    startPickWithButton();
    desktop.click(centreOf(main().btnClose));
    run();
    EXPECT_TRUE(application().terminated());
}

}  // namespace
}  // namespace huevista::testing
