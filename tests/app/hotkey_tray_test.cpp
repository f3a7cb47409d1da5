// The system-wide hot key and the tray icon, through the whole program.

#include <gtest/gtest.h>

#include "program_fixture.h"

namespace huevista::testing {
namespace {

constexpr HotKey kCtrlShiftP{kControl | kShift, U'P'};

using HotKeyTest = ProgramTest;

TEST_F(HotKeyTest, RegisteredAtStartUpWithTheBoxChecked) {
    ASSERT_TRUE(desktop.registeredHotKey().has_value());
    EXPECT_EQ(*desktop.registeredHotKey(), kCtrlShiftP);
    EXPECT_EQ(desktop.hotKeyWindow(), main().handle());
    EXPECT_TRUE(main().cbHotKey.checked());
    EXPECT_EQ(main().cbHotKey.hint(), "");
}

TEST_F(HotKeyTest, ClearingTheBoxReleasesTheKeyAndCheckingTakesItBack) {
    clickOn(main().cbHotKey);
    EXPECT_FALSE(main().cbHotKey.checked());
    EXPECT_FALSE(desktop.registeredHotKey().has_value()) << "other programs may take it now";
    clickOn(main().cbHotKey);
    EXPECT_TRUE(main().cbHotKey.checked());
    EXPECT_EQ(desktop.registeredHotKey(), kCtrlShiftP);
}

TEST_F(HotKeyTest, EachPressStartsAPick) {
    desktop.pressHotKey();
    desktop.settle();
    run();
    EXPECT_TRUE(main().picker.FPicking);
    EXPECT_EQ(desktop.captures(), 1);
}

TEST_F(HotKeyTest, APressDuringAPickTakesNoSecondSnapshot) {
    desktop.pressHotKey();
    desktop.settle();
    desktop.pressHotKey();
    desktop.settle();
    run();
    EXPECT_EQ(desktop.captures(), 1);
    EXPECT_TRUE(main().picker.FPicking);
}

TEST_F(HotKeyTest, StartsAPickFromTheTrayAndShowsThePanelAtTheLowerRight) {
    clickOn(main().btnMinimize);
    ASSERT_FALSE(main().visible());
    desktop.pressHotKey();
    desktop.settle();
    run();
    EXPECT_TRUE(main().picker.FPicking);
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(main().position(), (Point{1280 - 232, 800 - 494}));
    EXPECT_EQ(desktop.activeWindow(), main().handle());
    EXPECT_TRUE(screenShows(main())) << "the panel lies above the overlay";
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
}

// Another program holds Ctrl+Shift+P from the start: the box says so instead of
// claiming a key that does nothing.
class HotKeyTakenTest : public ProgramTest {
  protected:
    void SetUp() override {
        desktop.hotKeyHeldElsewhere = true;
        start();
    }
};

TEST_F(HotKeyTakenTest, TheBoxShowsUncheckedWithAHint) {
    EXPECT_FALSE(desktop.registeredHotKey().has_value());
    EXPECT_FALSE(main().cbHotKey.checked());
    EXPECT_EQ(main().cbHotKey.hint(), TfrmMainForm::kHotKeyTakenHint);
    desktop.pressHotKey();  // the key reaches the other program, not us
    run();
    EXPECT_FALSE(main().picker.FPicking);
}

TEST_F(HotKeyTakenTest, CheckingTriesAgain) {
    clickOn(main().cbHotKey);
    EXPECT_FALSE(main().cbHotKey.checked()) << "still held elsewhere";
    EXPECT_EQ(main().cbHotKey.hint(), TfrmMainForm::kHotKeyTakenHint);

    desktop.hotKeyHeldElsewhere = false;  // the other program has let go
    clickOn(main().cbHotKey);
    EXPECT_TRUE(main().cbHotKey.checked());
    EXPECT_EQ(desktop.registeredHotKey(), kCtrlShiftP);
    EXPECT_EQ(main().cbHotKey.hint(), "");
}

// A desktop that grabs the key only once the panel is up tells then that it was taken:
// the box takes back its claim and says why.
TEST_F(HotKeyTest, AKeyFoundTakenAfterTheStartUnchecksTheBoxWithAHint) {
    desktop.post({.type = EventType::HotKeyTaken, .window = main().handle()});
    run();
    EXPECT_FALSE(main().cbHotKey.checked());
    EXPECT_EQ(main().cbHotKey.hint(), TfrmMainForm::kHotKeyTakenHint);
    EXPECT_TRUE(screenMatchesFullRepaint(main())) << "the box drawn unchecked";
}

TEST_F(HotKeyTakenTest, ThePickButtonStillWorks) {
    clickOn(main().btnPickColor);
    EXPECT_TRUE(main().picker.FPicking);
}

// A desktop without system-wide keys for programs (a Wayland one without the global
// shortcuts portal): the key is ours, but only while the panel has the focus; the box
// says so, and how to pick from anywhere.
TEST_F(ProgramTest, AKeyThatNeedsTheFocusIsCheckedWithAHint) {
    desktop.keyReach = HotKeyReach::WithFocus;
    start();
    EXPECT_TRUE(main().cbHotKey.checked());
    EXPECT_EQ(main().cbHotKey.hint(), TfrmMainForm::kHotKeyNeedsFocusHint);
    clickOn(main().cbHotKey);
    EXPECT_FALSE(main().cbHotKey.checked());
    EXPECT_EQ(main().cbHotKey.hint(), "");
}

// A compositor with no keys for programs at all (sway on its own backend): no key
// registers, and the box says how to bind one to the command, not that another program
// holds it.
TEST_F(ProgramTest, NoKeyForProgramsLeavesTheBoxClearWithTheCommand) {
    desktop.keyReach = HotKeyReach::CommandOnly;
    desktop.hotKeyHeldElsewhere = true;  // registering fails, as it does there
    start();
    EXPECT_FALSE(main().cbHotKey.checked());
    EXPECT_EQ(main().cbHotKey.hint(), TfrmMainForm::kHotKeyByCommandHint);
    clickOn(main().cbHotKey);
    EXPECT_FALSE(main().cbHotKey.checked());
    EXPECT_EQ(main().cbHotKey.hint(), TfrmMainForm::kHotKeyByCommandHint);
}

using TrayTest = ProgramTest;

TEST_F(TrayTest, IconFromStartUpWithItsHint) {
    EXPECT_TRUE(desktop.trayIconShown());
    EXPECT_EQ(desktop.trayHint(), "Norvale Huevista");
    EXPECT_TRUE(main().visible()) << "the start-up answer shows the window";
}

TEST_F(TrayTest, MinimizeButtonHidesThePanelAndTheIconBringsItBack) {
    const Rect place = screenRect(main());
    clickOn(main().btnMinimize);
    EXPECT_FALSE(main().visible());
    EXPECT_FALSE(desktop.window(main().handle())->visible) << "gone from the taskbar too";
    EXPECT_TRUE(desktop.trayIconShown());
    EXPECT_TRUE(screenShowsDesktop(place)) << "gone from the screen";

    desktop.clickTrayIcon();
    run();
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(desktop.activeWindow(), main().handle());
    EXPECT_EQ(main().position(), (Point{380, 173}));
    EXPECT_TRUE(screenShows(main()));
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
}

TEST_F(TrayTest, MinimisingTheApplicationHidesItToTheTray) {
    const Rect place = screenRect(main());
    desktop.minimize(main().handle());
    run();
    EXPECT_FALSE(main().visible());
    EXPECT_TRUE(desktop.trayIconShown());
    EXPECT_TRUE(screenShowsDesktop(place));
}

TEST_F(TrayTest, ClickWhileShownBringsThePanelForwardAndChangesNothingElse) {
    main().edHTML.setText("#123456");
    main().moveTo({10, 20});
    desktop.pressMouse({1000, 700});  // the desktop takes the focus away
    desktop.clickTrayIcon();
    run();
    EXPECT_EQ(desktop.activeWindow(), main().handle());
    EXPECT_EQ(main().position(), (Point{10, 20}));
    EXPECT_EQ(main().edHTML.text(), "#123456");
    EXPECT_TRUE(screenShows(main()));
    EXPECT_TRUE(screenMatchesFullRepaint(main())) << "the new text shows";
}

TEST_F(TrayTest, IconComesBackWhenTheTrayHostRestarts) {
    desktop.restartTrayHost();
    EXPECT_TRUE(desktop.trayIconShown());
    EXPECT_EQ(desktop.trayIconAdds(), 2);
}

TEST(TrayWithoutHost, IconDocksWhenATrayAppears) {
    NullPlatform desktop;
    desktop.setTrayHostRunning(false);
    HuevistaApp program(desktop);
    EXPECT_TRUE(program.frmMainForm.showAtStartup());
    EXPECT_TRUE(desktop.trayIconWanted());
    EXPECT_FALSE(desktop.trayIconShown());
    desktop.setTrayHostRunning(true);
    EXPECT_TRUE(desktop.trayIconShown());
}

}  // namespace
}  // namespace huevista::testing
