// What the desktop does to the program from outside: a monitor unplugged under the panel,
// the overlay closed by another program, the hot key pressed while the About window is
// open, a link address with stray blanks, fonts that take another face.

#include <gtest/gtest.h>

#include <vector>

#include "platform/text/host_text.h"
#include "program_fixture.h"
#include "toolkit/link_label.h"

namespace huevista::testing {
namespace {

using DesktopEvents = ProgramTest;

void ShrinkScreen(NullPlatform& desktop, Size size) {
    desktop.setScreen(Bitmap(size.width, size.height));
    desktop.post({.type = EventType::DisplayChanged});
}

// A panel that no monitor shows any more comes back, as little moved as it can be, onto
// the nearest monitor; the About window too, though hidden, so that it opens in sight.
TEST_F(DesktopEvents, WindowsLeftOffScreenComeBackOntoTheNearestMonitor) {
    clickOn(main().btnPickColor);
    desktop.click({100, 100});  // ends the pick; the panel stays at the lower right
    run();
    ASSERT_EQ(main().position(), (Point{1048, 306}));
    help().moveTo({1000, 700});

    ShrinkScreen(desktop, {800, 600});
    run();
    EXPECT_EQ(main().position(), (Point{800 - 172, 600 - 434}));
    EXPECT_EQ(help().position(), (Point{800 - 347, 600 - 201}));
}

TEST_F(DesktopEvents, WindowsStillPartlyShownKeepTheirPlace) {
    main().moveTo({700, 100});
    ShrinkScreen(desktop, {800, 600});
    run();
    EXPECT_EQ(main().position(), (Point{700, 100}));
}

// Closing the overlay from outside ends the pick as a click on it does, so that the pick
// button works again and the next pick can start.
TEST_F(DesktopEvents, TheOverlayClosedFromOutsideEndsThePick) {
    clickOn(main().btnPickColor);
    ASSERT_TRUE(main().picker.FPicking);
    desktop.requestClose(overlay().handle());
    run();
    EXPECT_FALSE(main().picker.FPicking);
    EXPECT_TRUE(main().btnPickColor.enabled());
    EXPECT_FALSE(overlay().visible());

    clickOn(main().btnPickColor);
    EXPECT_TRUE(main().picker.FPicking) << "a new pick starts";
}

// The About window blocks the windows that were shown when it opened; the overlay of a
// pick started by the hot key meanwhile takes the pointer as always.
// The whole story runs in one go: the About window's loop ends with the script.
TEST_F(DesktopEvents, APickStartedByTheHotKeyWhileAboutIsOpenWorks) {
    desktop.setScreen(GradientScreen({1280, 800}));
    desktop.click(centreOf(main().btnHelp));
    desktop.settle();
    desktop.pressHotKey();
    desktop.settle();
    desktop.moveMouse({300, 200});
    desktop.click({300, 210});  // on the overlay: ends the pick
    desktop.settle();
    // The panel, shown when About opened, still takes no input: this press goes nowhere.
    desktop.click({1048 + 93, 306 + 388});
    run();
    EXPECT_TRUE(help().visible()) << "About is still open";
    EXPECT_EQ(main().position(), (Point{1048, 306})) << "the pick brought the panel back";
    EXPECT_EQ(main().shColor.brushColor(), GradientColorAt({300, 210})) << "the overlay sampled";
    EXPECT_FALSE(main().picker.FPicking)
        << "a click on the overlay ended the pick; none started since";
    EXPECT_EQ(desktop.captures(), 1);
}

TEST_F(DesktopEvents, LinkAddressesLoseBlanksOfEveryKind) {
    LinkLabel link(help(), "link", {0, 0, 10, 10}, "caption", "\t https://www.example.org/x\r\n");
    EXPECT_EQ(link.target(), "https://www.example.org/x");
    LinkLabel blank(help(), "blank", {0, 0, 10, 10}, "mailto:someone@example.org", "\n\t ");
    EXPECT_EQ(blank.target(), "mailto:someone@example.org") << "a blank address takes the caption";
}

// The host's text, until the test has every font take DejaVu Sans instead, as a font
// configuration read after the first frame may have a font take another face.
class FaceChangingText final : public TextEngine {
  public:
    void changeFaces() { changed_ = true; }

    FontHandle resolveFont(const FontSpec& request) override {
        requests_.push_back(request);
        return static_cast<FontHandle>(requests_.size());
    }
    FontMetrics metrics(FontHandle font) override { return engine().metrics(now(font)); }
    Size measure(FontHandle font, std::string_view utf8) override {
        return engine().measure(now(font), utf8);
    }
    void draw(Bitmap& target, const Rect& clip, FontHandle font, std::string_view utf8,
              Point origin, Pixel color, TextDirection direction) override {
        engine().draw(target, clip, now(font), utf8, origin, color, direction);
    }

  private:
    TextEngine& engine() { return *engine_; }
    FontHandle now(FontHandle font) {
        if (font == 0 || font > requests_.size()) return 0;
        FontSpec request = requests_[font - 1];
        if (changed_) request.face = "DejaVu Sans";
        return engine_->resolveFont(request);
    }

    std::unique_ptr<TextEngine> engine_ = CreateHostTextEngine();
    std::vector<FontSpec> requests_;
    bool changed_ = false;
};

class FontsChanged : public ProgramTest {
  protected:
    FontsChanged() : ProgramTest(TakeText()) {}

    static std::unique_ptr<TextEngine> TakeText() {
        auto text = std::make_unique<FaceChangingText>();
        changing = text.get();
        return text;
    }
    static inline FaceChangingText* changing = nullptr;
};

// Fonts that take another face once the panel is up: every shown window draws its text
// again, a hidden one the next time it shows.
TEST_F(FontsChanged, EveryWindowDrawsItsTextAgain) {
    help().show();
    run();
    const Bitmap before = screenAt(main().cbHotKey);
    changing->changeFaces();
    desktop.post({.type = EventType::FontsChanged});
    run();
    EXPECT_FALSE(SamePixels(screenAt(main().cbHotKey), before)) << "its caption in the new face";
    EXPECT_TRUE(screenMatchesFullRepaint(main()));
    EXPECT_TRUE(screenMatchesFullRepaint(help()));
}

}  // namespace
}  // namespace huevista::testing
