// Tool tips through the whole program: the controls' hints and the tray icon's shown
// after the pointer rests, hidden on leaving, pressing, typing, after a while and by a
// pick, following their hint, drawn on the headless screen. Time is the headless
// desktop's virtual time: the delays are exact and nothing waits for them.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "program_fixture.h"
#include "toolkit/tool_tip.h"

namespace huevista::testing {
namespace {

constexpr Pixel kInfoBackground = ToPixel(colors::kInfoBackground);
constexpr Pixel kBlack = ToPixel(colors::kBlack);

class ToolTips : public ProgramTest {
  protected:
    const ToolTip& tip() { return application().toolTip(); }

    // The tip as the desktop shows it: its window visible, on top of every other.
    bool tipOnScreen() {
        const NullPlatform::WindowState* window = desktop.window(tip().handle());
        if (window == nullptr || !window->visible) return false;
        return desktop.stackingOrder().back() == tip().handle();
    }

    // The pointer comes to `at` and stays there for `milliseconds`.
    void restAt(Point at, int milliseconds) {
        desktop.moveMouse(at);
        desktop.elapse(milliseconds);
        run();
    }
    void restOn(const Control& control, int milliseconds = ToolTip::kInitialDelay) {
        restAt(centreOf(control), milliseconds);
    }
    void wait(int milliseconds) {
        desktop.elapse(milliseconds);
        run();
    }

    // A tip showing the hint of the close glyph.
    void showCloseTip() {
        restOn(main().btnClose);
        ASSERT_TRUE(tipOnScreen());
        ASSERT_EQ(tip().text(), "Close Huevista");
    }
};

TEST_F(ToolTips, EachHintShowsOnceThePointerHasRestedHalfASecondAndNotBefore) {
    const struct {
        const Control* control;
        const char* hint;
    } cases[] = {
        {&main().btnClose, "Close Huevista"},
        {&main().btnMinimize, "Minimize to taskbar"},
        {&main().btnHelp, "About..."},
        {&main().shColor, "Current color preview"},
        {&main().imgZoomLabel, "Drag to set magnification factor"},
        {&main().tbZoomFactor, "Drag to change magnification factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        restOn(*c.control, ToolTip::kInitialDelay - 1);
        EXPECT_FALSE(tipOnScreen());
        wait(1);
        EXPECT_TRUE(tipOnScreen());
        EXPECT_EQ(tip().text(), c.hint);
        // Over the frame, where no control has a hint, the tip goes; the next one starts
        // from the whole delay again.
        restOn(main().Label1, 2000);
        EXPECT_FALSE(tipOnScreen());
    }
}

TEST_F(ToolTips, AControlWithoutAHintShowsNone) {
    restOn(main().edRed, 3000);
    EXPECT_FALSE(tipOnScreen());
    EXPECT_EQ(tip().handle(), 0u) << "no window is made for nothing";
}

TEST_F(ToolTips, TheTipLiesJustBelowThePointerAndNeverTakesTheFocus) {
    ASSERT_EQ(desktop.activeWindow(), main().handle());
    const Point pointer = centreOf(main().btnClose);
    restAt(pointer, ToolTip::kInitialDelay);
    ASSERT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().bounds().topLeft(), (Point{pointer.x, pointer.y + 20}));
    EXPECT_EQ(desktop.window(tip().handle())->bounds, tip().bounds());
    EXPECT_EQ(desktop.activeWindow(), main().handle());
    EXPECT_TRUE(main().active());
}

// The pointer passes through the tip: a press where it shows reaches the panel below.
TEST_F(ToolTips, ThePointerPassesThroughTheTip) {
    showCloseTip();
    const Point onTip{tip().bounds().left + 2, tip().bounds().top + 2};
    EXPECT_EQ(desktop.windowAt(onTip), main().handle());
}

TEST_F(ToolTips, MovingOnTheControlStartsTheDelayAgain) {
    const Point centre = centreOf(main().btnClose);
    restAt(centre, 300);
    restAt({centre.x + 1, centre.y + 1}, 300);
    EXPECT_FALSE(tipOnScreen()) << "600 ms on the button, but never 500 at rest";
    wait(200);
    EXPECT_TRUE(tipOnScreen());
}

struct HideCase {
    const char* what;
    std::function<void(ToolTips&, NullPlatform&)> act;
    bool backOnTheSameControl;  // the pointer is still on the glyph afterwards
};

class ToolTipHides : public ToolTips, public ::testing::WithParamInterface<HideCase> {};

// Whatever hides the tip, it stays hidden while the pointer stays on the control.
TEST_P(ToolTipHides, AndStaysHiddenOnTheSameControl) {
    showCloseTip();
    GetParam().act(*this, desktop);
    run();
    EXPECT_FALSE(tipOnScreen());
    EXPECT_TRUE(program) << "the program goes on";
    if (!GetParam().backOnTheSameControl) return;
    wait(3 * ToolTip::kAutoPopDelay);
    EXPECT_FALSE(tipOnScreen());
    // Once the pointer has been elsewhere, resting brings it back.
    restOn(main().Label1);
    restOn(main().btnClose);
    EXPECT_TRUE(tipOnScreen());
}

const HideCase kHideCases[] = {
    {"leaving for a control without a hint",
     [](ToolTips&, NullPlatform& desktop) { desktop.moveMouse({380 + 50, 173 + 241}); }, false},
    {"leaving the window", [](ToolTips&, NullPlatform& desktop) { desktop.moveMouse({100, 100}); },
     false},
    {"a press",
     [](ToolTips&, NullPlatform& desktop) {
         desktop.pressMouse(desktop.pointerPosition(), MouseButton::Right);
         desktop.releaseMouse(desktop.pointerPosition(), MouseButton::Right);
     },
     true},
    {"a key", [](ToolTips&, NullPlatform& desktop) { desktop.pressKey(Key::Tab); }, true},
    {"five seconds", [](ToolTips&, NullPlatform& desktop) { desktop.elapse(5000); }, true},
};

INSTANTIATE_TEST_SUITE_P(Program, ToolTipHides, ::testing::ValuesIn(kHideCases),
                         [](const auto& param) {
                             std::string name = param.param.what;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

TEST_F(ToolTips, StaysAllOfFiveSecondsWhileThePointerMovesOnTheControl) {
    showCloseTip();
    const Point centre = centreOf(main().btnClose);
    restAt({centre.x + 3, centre.y}, 4999);
    EXPECT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().bounds().topLeft(), (Point{centre.x, centre.y + 20})) << "it does not follow";
    wait(1);
    EXPECT_FALSE(tipOnScreen());
}

// From one glyph to the next while a tip shows, the next tip comes quickly.
TEST_F(ToolTips, TheNextControlsTipFollowsQuickly) {
    showCloseTip();
    restOn(main().btnMinimize, ToolTip::kReshowDelay - 1);
    EXPECT_FALSE(tipOnScreen());
    wait(1);
    EXPECT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().text(), "Minimize to taskbar");
}

// A hint that changes while its tip shows is shown at once; an empty one hides the tip,
// and a hint given to the control under the resting pointer shows after the delay.
TEST_F(ToolTips, FollowsItsHint) {
    showCloseTip();
    const Rect first = tip().bounds();
    main().btnClose.setHint("Close");
    EXPECT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().text(), "Close");
    EXPECT_EQ(tip().bounds().topLeft(), first.topLeft());
    EXPECT_LT(tip().bounds().width(), first.width());
    EXPECT_EQ(desktop.window(tip().handle())->bounds, tip().bounds());

    main().btnClose.setHint("");
    EXPECT_FALSE(tipOnScreen());
    main().btnClose.setHint("Close Huevista");
    wait(ToolTip::kInitialDelay);
    EXPECT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().text(), "Close Huevista");
}

// The mended message of the hot-key box, when another program holds the key.
class ToolTipsHotKeyTaken : public ToolTips {
  protected:
    void SetUp() override {
        desktop.hotKeyHeldElsewhere = true;
        start();
    }
};

TEST_F(ToolTipsHotKeyTaken, TheBoxSaysWhy) {
    restOn(main().cbHotKey);
    ASSERT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().text(), TfrmMainForm::kHotKeyTakenHint);
    EXPECT_LE(tip().bounds().right, 1280) << "kept on the screen";
}

// A failed capture writes its reason into the pick button's hint: the press hid the
// tip, and the reason shows the next time the pointer rests on the button.
TEST_F(ToolTips, ThePickButtonTellsWhyTheCaptureFailed) {
    desktop.failCapture = true;
    desktop.captureFailure = "The desktop did not allow Huevista to read the screen.";
    restOn(main().btnPickColor, 2000);
    EXPECT_FALSE(tipOnScreen()) << "no hint before";
    desktop.click(centreOf(main().btnPickColor));
    run();
    ASSERT_EQ(main().btnPickColor.hint(), desktop.captureFailure);
    wait(2000);
    EXPECT_FALSE(tipOnScreen()) << "the press dismissed it";
    restOn(main().edHTML);
    restOn(main().btnPickColor);
    EXPECT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().text(), desktop.captureFailure);
}

// The hot key starts a pick while a tip shows: the tip goes before the screen is taken,
// so the snapshot holds the desktop alone.
TEST_F(ToolTips, APickHidesTheTipBeforeTheCapture) {
    desktop.setScreen(GradientScreen({1280, 800}));
    showCloseTip();
    const Rect shown = tip().bounds();
    desktop.pressHotKey();
    desktop.settle();
    run();
    ASSERT_TRUE(main().picker.FPicking);
    EXPECT_FALSE(tipOnScreen());
    const Bitmap& snapshot = overlay().snapshot();
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x)
            ASSERT_EQ(ToColor(snapshot.pixel(x, y)), GradientColorAt({x, y})) << x << "," << y;
}

// On the screen: a black frame, pale yellow inside, dark text after the padding.
TEST_F(ToolTips, DrawsAFramedPaleYellowBoxWithItsText) {
    showCloseTip();
    const Bitmap screen = desktop.composite();
    const Rect b = tip().bounds();
    for (int x = b.left; x < b.right; ++x) {
        ASSERT_EQ(screen.pixel(x, b.top), kBlack);
        ASSERT_EQ(screen.pixel(x, b.bottom - 1), kBlack);
    }
    for (int y = b.top; y < b.bottom; ++y) {
        ASSERT_EQ(screen.pixel(b.left, y), kBlack);
        ASSERT_EQ(screen.pixel(b.right - 1, y), kBlack);
    }
    // Inside, pale yellow: two pixels all round the text at least (a glyph may reach a
    // pixel past its advance into the padding), and dark ink in the text's place.
    const Rect inside{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
    const Rect text{inside.left + 2, inside.top + 2, inside.right - 2, inside.bottom - 2};
    int ink = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            const Pixel p = screen.pixel(x, y);
            if (!text.contains({x, y}))
                ASSERT_EQ(p, kInfoBackground) << x << "," << y;
            else if ((p & 0xFF) < 0x60)
                ++ink;
        }
    EXPECT_GT(ink, 40) << "the text is drawn";
    EXPECT_GE(b.height(), 15);
    EXPECT_LE(b.height(), 24);
}

// The tip is drawn at the form's scale: the frame is max(1, dpi / 96) pixels, the offset
// below the pointer, the padding and the text grow with it.
TEST(ToolTipScale, FollowsTheFormsDpi) {
    int heightAt96 = 0;
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        NullPlatform desktop({1280, 800});
        desktop.setDpi(dpi);
        HuevistaApp program(desktop);
        program.frmMainForm.show();
        const Rect b = program.frmMainForm.btnClose.bounds();
        const Point pointer = {program.frmMainForm.position().x + (b.left + b.right) / 2,
                               program.frmMainForm.position().y + (b.top + b.bottom) / 2};
        desktop.moveMouse(pointer);
        desktop.elapse(ToolTip::kInitialDelay);
        program.application.run();
        const ToolTip& tip = program.application.toolTip();
        ASSERT_TRUE(tip.shown());
        const Scale scale(dpi);
        EXPECT_EQ(tip.bounds().top, pointer.y + scale.px(20));
        const Bitmap screen = desktop.composite();
        const Point corner = tip.bounds().topLeft();
        EXPECT_EQ(screen.pixel(corner.x + 5, corner.y + scale.line() - 1), kBlack);
        EXPECT_EQ(screen.pixel(corner.x + 5, corner.y + scale.line()), kInfoBackground);
        if (dpi == 96) heightAt96 = tip.bounds().height();
        EXPECT_GE(tip.bounds().height(), heightAt96 * dpi / 96 - 2);
    }
}

// Near the screen's edges the tip stays whole on it: left of its place at the right
// edge, above the pointer at the bottom.
TEST_F(ToolTips, StaysOnTheScreenAtItsEdges) {
    main().moveTo({1280 - 30, 800 - 30});
    application().updateForms();
    const Point pointer = centreOf(main().btnClose);
    restAt(pointer, ToolTip::kInitialDelay);
    ASSERT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().bounds().right, 1280);
    EXPECT_EQ(tip().bounds().bottom, pointer.y);
}

TEST_F(ToolTips, NoneForTheMainWindowWhileAboutIsOpen) {
    desktop.click(centreOf(main().btnHelp));
    desktop.settle();
    restOn(main().btnClose, 2000);
    EXPECT_TRUE(help().visible());
    EXPECT_FALSE(tipOnScreen());
}

// The tray icon's hint: the XEmbed tray shows none of its own, so the program does.
TEST_F(ToolTips, TheTrayIconsHintShowsOverTheIcon) {
    clickOn(main().btnMinimize);
    ASSERT_FALSE(main().visible());
    const Point icon{1200, 790};
    desktop.hoverTrayIcon(icon);
    desktop.elapse(ToolTip::kInitialDelay - 1);
    run();
    EXPECT_FALSE(tipOnScreen());
    wait(1);
    ASSERT_TRUE(tipOnScreen());
    EXPECT_EQ(tip().text(), "Norvale Huevista");
    EXPECT_EQ(tip().bounds().bottom, icon.y) << "above the pointer at the screen's foot";
    EXPECT_LE(tip().bounds().right, 1280);

    desktop.leaveTrayIcon();
    run();
    EXPECT_FALSE(tipOnScreen());

    desktop.hoverTrayIcon(icon);
    desktop.elapse(ToolTip::kInitialDelay);
    desktop.clickTrayIcon();
    run();
    EXPECT_FALSE(tipOnScreen()) << "a click hides it";
    EXPECT_TRUE(main().visible());
}

}  // namespace
}  // namespace huevista::testing
