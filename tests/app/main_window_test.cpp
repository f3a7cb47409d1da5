// The main window at rest: its layout, its dragging, copy on click, keys and closing.

#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"
#include "support/shapes.h"
#include "toolkit/png_writer.h"

namespace huevista::testing {
namespace {

// Checks the main window at rest and its answers to simulated input. One table, kLayout, fixes the
// place, text and hint of each control, and further tests read colours and fonts from the controls
// and pixels from the painted surface. Input tests queue mouse or key events on the desktop, call
// run() so that the program handles them, and then read the state left behind. The drag and Enter
// tests take their cases from tables of control names, which findControl turns into controls.
struct LayoutRow {
    const char* name;
    // Rows are written through At as left, top, width and height, while the comparison is between
    // whole rectangles. btnPickColor, At(56, 376, 75, 25), thus ends at right 131 and bottom 401.
    Rect bounds;  // left, top, right, bottom
    // Null means the text is not compared; an empty string is compared and demands an empty text.
    const char* text;
    const char* hint;
};

// The row order is part of the test, since row i is held against the window's i-th control. A
// control added, removed or moved in the window needs the same change at the same place here.
const LayoutRow kLayout[] = {
    {"brdFormBorder", At(0, 0, 172, 434), nullptr, ""},
    {"imgZoom", At(28, 5, 140, 140), nullptr, ""},
    {"Label1", At(40, 235, 11, 13), "R:", ""},
    {"Label2", At(40, 255, 12, 13), "G:", ""},
    {"Label3", At(40, 276, 11, 13), "B:", ""},
    {"Label4", At(40, 302, 35, 13), "Delphi:", ""},
    {"Label5", At(40, 326, 25, 13), "C++:", ""},
    {"Label6", At(40, 350, 35, 13), "HTML:", ""},
    {"Label7", At(104, 235, 11, 13), "H:", ""},
    {"Label8", At(104, 255, 11, 13), "S:", ""},
    {"Label9", At(104, 276, 10, 13), "L:", ""},
    {"Label10", At(158, 235, 10, 13), "%", ""},
    {"Label11", At(158, 254, 10, 13), "%", ""},
    {"Label12", At(158, 276, 10, 13), "%", ""},
    {"shColor", At(40, 192, 121, 30), nullptr, "Current color preview"},
    {"RzLabel1", At(0, 0, 26, 433), "  Huevista  v1.2", ""},
    {"imgZoomLabel", At(29, 159, 20, 20), nullptr, "Drag to set magnification factor"},
    {"RzLabel3", At(56, 148, 8, 13), "2", ""},
    {"RzLabel4", At(80, 148, 8, 13), "4", ""},
    {"RzLabel5", At(104, 148, 8, 13), "8", ""},
    {"RzLabel6", At(123, 148, 15, 13), "16", ""},
    {"RzLabel7", At(147, 148, 15, 13), "32", ""},
    {"btnPickColor", At(56, 376, 75, 25), "&Pick color", ""},
    {"edHTML", At(80, 347, 81, 21), "", ""},
    {"edC", At(80, 323, 81, 21), "", ""},
    {"edDelphi", At(80, 299, 81, 21), "", ""},
    {"edBlue", At(56, 271, 33, 21), "", ""},
    {"edGreen", At(56, 251, 33, 21), "", ""},
    {"edRed", At(56, 231, 33, 21), "", ""},
    {"edH", At(120, 231, 33, 21), "", ""},
    {"edS", At(120, 251, 33, 21), "", ""},
    {"edL", At(120, 271, 33, 21), "", ""},
    {"cbHotKey", At(40, 408, 127, 17), "HotKey (Ctrl+Shift+P)", ""},
    {"btnMinimize", At(2, 30, 23, 23), nullptr, "Minimize to taskbar"},
    {"btnClose", At(2, 4, 23, 23), nullptr, "Close Huevista"},
    {"tbZoomFactor", At(51, 160, 113, 22), nullptr, "Drag to change magnification factor"},
    {"btnHelp", At(2, 56, 23, 23), nullptr, "About..."},
};

// Tries each captioned or editable type in turn and gives the text of the first that fits. A
// control of another type yields an empty string, so a row that expects words from it fails, while
// a row with "" would pass.
std::string TextOf(const Control& control) {
    if (auto* label = dynamic_cast<const Label*>(&control)) return label->caption();
    if (auto* rotated = dynamic_cast<const RotatedLabel*>(&control)) return rotated->caption();
    if (auto* button = dynamic_cast<const Button*>(&control)) return button->caption();
    if (auto* field = dynamic_cast<const Edit*>(&control)) return field->text();
    if (auto* box = dynamic_cast<const CheckBox*>(&control)) return box->caption();
    return {};
}

using MainWindow = ProgramTest;

TEST_F(MainWindow, EveryControlStandsWhereTheLayoutSays) {
    const auto& controls = main().controls();
    // Must be an ASSERT: the loop indexes the controls by the table's length, and a shorter list
    // would be read past its end.
    ASSERT_EQ(controls.size(), std::size(kLayout));
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        const LayoutRow& row = kLayout[i];
        // Adds the row's name to each failure inside the loop, which would otherwise show the
        // values without saying which control they belong to.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(controls[i]->name(), row.name) << "layout order";
        EXPECT_EQ(controls[i]->bounds(), row.bounds);
        if (row.text != nullptr) {
            EXPECT_EQ(TextOf(*controls[i]), row.text);
        }
        EXPECT_EQ(controls[i]->hint(), row.hint);
    }
}

// The client size equals the bounds of brdFormBorder in kLayout, so the frame fills the window
// exactly. The caption and the title given to the platform are separate strings and are checked
// separately.
TEST_F(MainWindow, WindowSettings) {
    EXPECT_EQ(main().clientSize(), (Size{172, 434}));
    EXPECT_EQ(main().position(), (Point{380, 173}));
    EXPECT_EQ(main().caption(), "Huevista");
    EXPECT_EQ(main().color(), MakeColor(240, 240, 240));
    EXPECT_EQ(main().font(), (FontSpec{"MS Sans Serif", -11, false, false, false}));
    const NullPlatform::WindowState* window = desktop.window(main().handle());
    // Stops the test here when the desktop has no such window, because the next lines dereference
    // the pointer.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->options.kind, WindowKind::AlwaysOnTop);
    EXPECT_EQ(window->options.title, "Norvale Huevista") << "the application's title";
    EXPECT_TRUE(window->visible);
}

TEST_F(MainWindow, ColoursAndFonts) {
    EXPECT_EQ(main().brdFormBorder.bandColor(), MakeColor(136, 73, 194));
    EXPECT_EQ(main().RzLabel1.background(), MakeColor(102, 51, 153));
    EXPECT_EQ(main().RzLabel1.font(), (FontSpec{"Verdana", -13, true, false, false}));
    EXPECT_EQ(main().RzLabel1.textColor(), colors::kWhite);
    EXPECT_EQ(main().RzLabel1.shadowColor(), colors::kBlack);
    EXPECT_EQ(main().RzLabel3.font(), (FontSpec{"MS Sans Serif", -11, true, false, false}));
    EXPECT_EQ(main().shColor.penColor(), MakeColor(28, 81, 128));
    EXPECT_EQ(main().shColor.brushColor(), colors::kWhite);
    EXPECT_EQ(main().btnPickColor.color(), Color{15791348});
    EXPECT_EQ(main().btnPickColor.highlightColor(), Color{16026986});
    EXPECT_EQ(main().btnPickColor.hotTrackFrameColor(), Color{3983359});
    EXPECT_EQ(main().cbHotKey.frameColor(), Color{8409372});
    EXPECT_EQ(main().cbHotKey.highlightColor(), Color{2203937});
    EXPECT_TRUE(main().cbHotKey.checked());
    for (const GlyphButton* b : {&main().btnMinimize, &main().btnClose, &main().btnHelp}) {
        EXPECT_EQ(b->color(), Color{10040166}) << b->name();
        EXPECT_EQ(b->hotTrackStyle(), HotTrackStyle::Complement) << b->name();
        EXPECT_EQ(b->hotTrackFrameColor(), MakeColor(60, 116, 255)) << "a light blue";
    }
    // Three fields stand for the nine. Having no tab stop is what keeps them out of the Tab order
    // tested further down, though a click still focuses them.
    for (const Edit* field : {&main().edRed, &main().edHTML, &main().edL}) {
        EXPECT_EQ(field->frameColor(), Color{8409372});
        EXPECT_EQ(field->focusColor(), Color{16776176});
        EXPECT_FALSE(field->tabStop());
    }
    // Five positions, matching the five labels 2, 4, 8, 16 and 32 that kLayout places above the
    // slider.
    EXPECT_EQ(main().tbZoomFactor.minimum(), 1);
    EXPECT_EQ(main().tbZoomFactor.maximum(), 5);
    EXPECT_EQ(main().tbZoomFactor.position(), 1);
}

// What is drawn where: the strip, the frame's band, the lens face and the white swatch.
TEST_F(MainWindow, RendersTheLayout) {
    // Pixel coordinates on the surface are client coordinates, the same as in kLayout, so each
    // point below can be traced to a control's bounds.
    const Bitmap& surface = main().surface();
    EXPECT_EQ(ToColor(surface.pixel(13, 200)), MakeColor(102, 51, 153)) << "strip";
    EXPECT_EQ(ToColor(surface.pixel(100, 1)), MakeColor(136, 73, 194)) << "frame band";
    // Pins down only that the outermost row differs from the window's face colour, not which
    // colour it has.
    EXPECT_EQ(ToColor(surface.pixel(100, 0)) == MakeColor(240, 240, 240), false) << "outer line";
    // Written as imgZoom's left and top plus an offset within it: (28 + 70, 5 + 20) is (98, 25).
    // The next point keeps the same column, the middle of the 140 pixel wide lens, and so meets
    // the vertical line of the crosshair.
    EXPECT_EQ(ToColor(surface.pixel(28 + 70, 5 + 20)), colors::kWhite) << "lens disc";
    EXPECT_EQ(ToColor(surface.pixel(28 + 70, 5 + 50)), MakeColor(24, 81, 132)) << "crosshair";
    EXPECT_EQ(ToColor(surface.pixel(100, 207)), colors::kWhite) << "swatch";
    EXPECT_EQ(ToColor(surface.pixel(40, 192)), MakeColor(28, 81, 128)) << "swatch outline";

    // The strip's title reads upwards: white ink low in the strip, none in the middle.
    int inkLow = 0, inkMiddle = 0;
    // Counts pure white pixels over the strip's full width of 26; a pixel of any other shade adds
    // nothing.
    for (int y = 300; y < 433; ++y)
        for (int x = 0; x < 26; ++x)
            inkLow += ToColor(surface.pixel(x, y)) == colors::kWhite;
    // Rows 120 to 179 lie below the strip's buttons, the lowest of which, btnHelp, ends at 56 + 23
    // = 79, so their glyphs cannot add to the count.
    for (int y = 120; y < 180; ++y)
        for (int x = 0; x < 26; ++x)
            inkMiddle += ToColor(surface.pixel(x, y)) == colors::kWhite;
    EXPECT_GT(inkLow, 20);
    EXPECT_EQ(inkMiddle, 0);

    // The window on the screen shows the same pixels.
    const Bitmap screen = desktop.composite();
    // Adding the window's position turns client coordinates into screen ones: (13, 200) becomes
    // (393, 373).
    EXPECT_EQ(screen.pixel(380 + 13, 173 + 200), surface.pixel(13, 200));

    // For people to look at: the window at rest, in the build folder.
    const auto path = std::filesystem::path(HUEVISTA_PICTURES_DIR) / "main_window.png";
    // A failed write fails the test, so the pictures folder must exist and be writable.
    EXPECT_TRUE(WritePng(surface, path.string())) << path;
}

// One press on a control and whether it should drag the window. The control is given by name, as
// the name also labels the test.
struct PressCase {
    const char* control;
    Point offset;  // from the control's top-left
    bool drags;
};

class MainWindowPress : public MainWindow, public ::testing::WithParamInterface<PressCase> {};

// Presses at a point, moves 100 left and 50 up, and releases. A drag must carry the window by
// exactly that much, and a control that takes its own input must leave it in place.
TEST_P(MainWindowPress, DragsOnlyFromTheWindowsOwnSurface) {
    const PressCase& c = GetParam();
    const Control* control = main().findControl(c.control);
    ASSERT_NE(control, nullptr);
    const Point at =
        onScreen(main(), {control->bounds().left + c.offset.x, control->bounds().top + c.offset.y});
    // The window's own hit test calls every point of it a caption; input controls take
    // their presses before it is asked.
    EXPECT_EQ(main().WMNCHitTest(at), HitTest::Caption);
    // Ties the table to the control's own answer: the presses that drag are those on controls that
    // do not own their input.
    EXPECT_EQ(control->ownsInput(), !c.drags);

    // The three events are queued first and handled together by run().
    desktop.pressMouse(at);
    desktop.moveMouse({at.x - 100, at.y - 50});
    desktop.releaseMouse({at.x - 100, at.y - 50});
    run();
    EXPECT_EQ(desktop.captureDrags(), c.drags ? 1 : 0);
    // From the start position (380, 173), the move of (-100, -50) gives (280, 123).
    const Point expected = c.drags ? Point{280, 123} : Point{380, 173};
    EXPECT_EQ(main().position(), expected);
}

// The last argument names each test after its control, so a control can appear in one row only:
// GoogleTest rejects duplicate names, and names with characters other than letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Points, MainWindowPress,
    ::testing::Values(PressCase{"imgZoom", {70, 70}, true}, PressCase{"RzLabel1", {13, 300}, true},
                      PressCase{"shColor", {5, 5}, true}, PressCase{"Label4", {2, 2}, true},
                      PressCase{"brdFormBorder", {170, 200}, true},
                      PressCase{"imgZoomLabel", {3, 3}, true},
                      PressCase{"btnPickColor", {30, 12}, false},
                      PressCase{"edHTML", {10, 10}, false}, PressCase{"cbHotKey", {5, 8}, false},
                      PressCase{"tbZoomFactor", {50, 10}, false},
                      PressCase{"btnClose", {11, 11}, false}),
    [](const auto& test) { return std::string(test.param.control); });

// The button is not released, so it must still be down after run(), and no window drag may have
// begun.
TEST_F(MainWindow, PressOnThePickButtonPressesIt) {
    desktop.pressMouse(centreOf(main().btnPickColor));
    run();
    EXPECT_TRUE(main().btnPickColor.pressed());
    EXPECT_EQ(desktop.captureDrags(), 0);
}

// Fills the nine fields, then clicks them one after another. Each click must copy the text, focus
// the field and select its content.
TEST_F(MainWindow, ClickOnEachFieldCopiesItsText) {
    // Runs parallel to texts: entry i of one belongs to entry i of the other, so both must be
    // reordered together.
    Edit* fields[] = {&main().edRed,    &main().edGreen, &main().edBlue,
                      &main().edDelphi, &main().edC,     &main().edHTML,
                      &main().edH,      &main().edS,     &main().edL};
    const char* texts[] = {"18", "52", "86", "$00563412", "0x563412", "#123456", "58", "65", "20"};
    // All the texts are set before the first click, so that every field differs from its
    // neighbours and a copy from the wrong one shows up.
    for (std::size_t i = 0; i < std::size(fields); ++i)
        fields[i]->setText(texts[i]);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        clickOn(*fields[i]);
        EXPECT_EQ(desktop.clipboard(), texts[i]) << fields[i]->name();
        EXPECT_TRUE(fields[i]->focused());
        EXPECT_EQ(fields[i]->currentColor(), Color{16776176}) << "focus colour";
        EXPECT_EQ(fields[i]->selectedText(), texts[i]);
        // On the screen: the focus colour behind the text, and the field copied before
        // back in its own colour.
        EXPECT_EQ(screenColorAt(*fields[i], {2, 2}), Color{16776176}) << fields[i]->name();
        EXPECT_TRUE(screenMatchesFullRepaint(main())) << fields[i]->name();
    }
    // The swatch is still white although the fields spell out another colour: neither setText nor
    // the copying click applies a field's value.
    EXPECT_EQ(main().edHTML.text(), "#123456") << "copying changes nothing";
    EXPECT_EQ(main().shColor.brushColor(), colors::kWhite);
}

// Counts the writes instead of reading the clipboard, so that writing an empty text would be
// noticed too.
TEST_F(MainWindow, ClickOnAnEmptyFieldLeavesTheClipboard) {
    clickOn(main().edHTML);
    EXPECT_EQ(desktop.clipboardWrites(), 0);
}

// Both events are queued before run(). The click ends the loop, so the Tab must be left as the one
// pending event.
TEST_F(MainWindow, CloseButtonEndsTheLoop) {
    desktop.click(centreOf(main().btnClose));
    desktop.pressKey(Key::Tab);  // never reached: the loop has ended
    run();
    EXPECT_TRUE(application().terminated());
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(desktop.pendingEvents(), 1u);
}

// Six presses go once round the ring and end on the button that had the focus at the start. The
// order follows kLayout, without the fields, which are no tab stops.
TEST_F(MainWindow, TabVisitsTheFocusableControlsInOrder) {
    EXPECT_TRUE(main().btnPickColor.focused()) << "the first stop has the focus at start";
    const char* order[] = {"cbHotKey",     "btnMinimize", "btnClose",
                           "tbZoomFactor", "btnHelp",     "btnPickColor"};
    for (const char* expected : order) {
        desktop.pressKey(Key::Tab);
        run();
        ASSERT_NE(main().focusedControl(), nullptr);
        EXPECT_EQ(main().focusedControl()->name(), expected);
    }
    // The focus is back on btnPickColor, the first stop, so going backwards has to wrap round to
    // the last one.
    desktop.pressKey(Key::Tab, kShift);
    run();
    EXPECT_EQ(main().focusedControl()->name(), "btnHelp") << "Shift+Tab goes back";
}

struct EnterCase {
    const char* focused;
    bool picks;
};

class MainWindowEnter : public MainWindow, public ::testing::WithParamInterface<EnterCase> {};

// Enter presses the pick button unless another button has the focus.
TEST_P(MainWindowEnter, PressesThePickButtonUnlessAnotherButtonHasTheFocus) {
    // Sets the focus directly, which also reaches edHTML, a field that Tab skips.
    main().setFocus(main().findControl(GetParam().focused));
    desktop.pressKey(Key::Enter);
    run();
    EXPECT_EQ(main().picker.FPicking, GetParam().picks);
}

// The check box and the slider do not count as buttons here: with the focus on either, Enter still
// starts a pick. On btnMinimize it must not.
INSTANTIATE_TEST_SUITE_P(Focus, MainWindowEnter,
                         ::testing::Values(EnterCase{"btnPickColor", true},
                                           EnterCase{"cbHotKey", true}, EnterCase{"edHTML", true},
                                           EnterCase{"tbZoomFactor", true},
                                           EnterCase{"btnMinimize", false}),
                         [](const auto& test) { return std::string(test.param.focused); });

TEST_F(MainWindow, EscapePressesNothing) {
    desktop.pressKey(Key::Escape);
    run();
    EXPECT_TRUE(main().visible());
    EXPECT_FALSE(main().picker.FPicking);
}

// The ampersand in the caption "&Pick color" marks P as the button's Alt key. The focus is moved
// to the check box first, so the button must react without having it.
TEST_F(MainWindow, AltPPressesThePickButton) {
    main().setFocus(&main().cbHotKey);
    desktop.pressCharacter(U'p', kAlt);
    run();
    EXPECT_TRUE(main().picker.FPicking);
}

}  // namespace
}  // namespace huevista::testing
