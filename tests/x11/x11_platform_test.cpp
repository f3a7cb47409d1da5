// The X11 backend against a real server (Xvfb, openbox, trayer: scripts/x11-session.sh).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_support.h"

namespace huevista {
namespace {

using namespace std::chrono_literals;
using x11test::Probe;
using x11test::RunProgram;
using x11test::WaitUntil;

// Drives the X11 platform layer against a live X server and checks the outcome from outside,
// through a second connection held by Probe and through tools such as xdotool, xclip and xrdb. The
// fixture owns one platform per test and collects its events in events_, which the wait helpers
// search. The platform runs in the test's own process, so it makes progress only while it is
// pumped; waits and program runs therefore take pump_. Server-wide state (screen size, resources,
// keyboard map, selections) is shared by the tests, so those that change it put it back.
constexpr Rect kPanelBounds = Rect::FromSize({380, 173}, {172, 434});
constexpr Pixel kBackground = 0x2E5A88;

// Cuts text at the separator and drops empty pieces, so a final newline in a tool's output yields
// no extra entry: "a\n\nb\n" split at a newline gives "a" and "b". Empty text gives an empty list.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        // Moves past the separator, or one past the end of the text after the last piece, which
        // ends the loop.
        start = end + 1;
    }
    return parts;
}

// Looks for the root window property that window managers following EWMH set. Tests use it to
// skip, or cut short, the checks that depend on frames, layers or minimizing.
bool WindowManagerRunning() {
    Probe probe;
    return !probe.cardinals(probe.root(), "_NET_SUPPORTING_WM_CHECK").empty();
}

class X11PlatformTest : public ::testing::Test {
  protected:
    // The assertion stops the set-up when no platform could be made, so probe_ can still be null
    // when TearDown runs, which is why that method tests it.
    void SetUp() override {
        std::string error;
        platform_ = CreateX11Platform(error);
        ASSERT_TRUE(platform_) << error;
        probe_ = std::make_unique<Probe>();
        // Bound to the fixture rather than to the platform, so it still works after a test
        // replaces or resets platform_.
        pump_ = [this] { pump(); };
    }

    // A new connection's windows may get the identifiers of the last test's windows;
    // the window manager must be done with those first, or its late moves and
    // reparenting of the old windows land on the new ones.
    void TearDown() override {
        // The platform goes first, taking its windows with it; only then can the window manager's
        // client list lose them. With no platform left there is nothing to pump, hence the null
        // pump in the wait below.
        platform_.reset();
        if (created_.empty() || !probe_) return;
        // The result is not checked: if the window manager still lists an old window after two
        // seconds, the tear-down simply goes on. Without a window manager the list is empty and
        // the wait ends at once.
        WaitUntil(
            [&] {
                for (long managed : probe_->cardinals(probe_->root(), "_NET_CLIENT_LIST"))
                    if (std::find(created_.begin(), created_.end(), managed) != created_.end())
                        return false;
                return true;
            },
            nullptr, 2s);
        // A round trip to the server, so that what this connection asked for has been carried out
        // before the next test begins.
        XSync(probe_->display(), False);
    }

    // Takes every pending event, keeping them for the checks.
    void pump() {
        Event event;
        // The null check matters because a test may reset platform_ and then still wait through
        // pump_.
        while (platform_ && platform_->pollEvent(event))
            events_.push_back(event);
    }

    // Searches everything collected so far, not just what comes in from now on. An event that
    // arrived earlier satisfies the wait at once, so a test that needs a new one clears events_
    // first. Window 0 matches events of whatever window.
    bool waitForEvent(EventType type, WindowHandle window = 0,
                      std::chrono::milliseconds timeout = 5s) {
        return WaitUntil(
            [&] {
                return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
                    return e.type == type && (window == 0 || e.window == window);
                });
            },
            pump_, timeout);
    }

    // The latest event of a type; a default event when none came.
    Event lastEvent(EventType type) const {
        // Walks backwards, so the first match is the newest. A caller that has not already waited
        // for the type must ask received() as well, since a default event cannot be told apart by
        // itself.
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->type == type) return *it;
        return Event{};
    }

    bool received(EventType type) const {
        return std::any_of(events_.begin(), events_.end(),
                           [&](const Event& e) { return e.type == type; });
    }

    // Creates, shows and paints a window in one go, returning once it is viewable and its first
    // content has been presented. Tests about what happens before the first frame must not use it
    // and go through the platform's calls themselves.
    WindowHandle createShown(WindowKind kind, const Rect& bounds, Pixel colour,
                             const char* title = "Huevista test") {
        WindowOptions options;
        options.kind = kind;
        options.bounds = bounds;
        options.title = title;
        options.inTaskbar = kind == WindowKind::Normal;
        const WindowHandle window = platform_->createWindow(options);
        // Noted for TearDown, which compares these numbers with the window manager's client list;
        // that list is read as longs, hence the type.
        created_.push_back(static_cast<long>(window));
        platform_->showWindow(window);
        // A failed wait is recorded but does not stop the test. The message tells two cases apart:
        // a window whose parent is still the root was not put into a frame by a window manager.
        EXPECT_TRUE(WaitUntil([&] { return probe_->viewable(window); }, pump_))
            << title << (probe_->parent(window) == probe_->root() ? ": never managed" : "");
        // Painted after the window is viewable, because X does not normally keep what is drawn
        // into an unmapped window.
        Bitmap content = platform_->createBitmap(bounds.size());
        content.fill(colour);
        platform_->present(window, content, content.bounds());
        return window;
    }

    ::testing::AssertionResult reachesPosition(WindowHandle window, Point where) {
        // Polls the client area's position on the root, as the window manager may place the window
        // some time after it is mapped. On failure both the window and its outermost ancestor are
        // reported, which shows whether a frame's border accounts for the difference.
        if (WaitUntil([&] { return probe_->rootPosition(window) == where; }, pump_))
            return ::testing::AssertionSuccess();
        const Point at = probe_->rootPosition(window);
        const Point frame = probe_->rootPosition(probe_->topLevel(window));
        return ::testing::AssertionFailure() << "the window is at " << at.x << "," << at.y
                                             << ", its frame at " << frame.x << "," << frame.y;
    }

    // A failed capture is recorded as a test failure, and the bitmap is returned as it is;
    // allPixels then answers false if it is empty.
    Bitmap capture(const Rect& area) {
        Bitmap shot;
        EXPECT_TRUE(platform_->captureScreen(area, shot));
        return shot;
    }

    // Compares the lower 24 bits, since the top byte of a captured pixel carries no colour. An
    // empty bitmap answers false, so a capture that gave nothing cannot pass as a match.
    static bool allPixels(const Bitmap& bitmap, Pixel colour) {
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if ((bitmap.pixel(x, y) & 0xFFFFFF) != colour) return false;
        return !bitmap.empty();
    }

    // The colour is padded to six digits, so 0x102030 becomes "#102030", the form xsetroot reads.
    // The assertion leaves this helper only; the calling test goes on and fails at its own checks.
    void setBackground(Pixel colour) {
        char name[16];
        std::snprintf(name, sizeof(name), "#%06X", colour);
        ASSERT_EQ(RunProgram({"xsetroot", "-solid", name}, pump_).status, 0);
    }

    // Pumps the platform while the program runs. Without that, a program that needs an answer from
    // this process, such as xclip asking for the clipboard's text, would wait in vain.
    x11test::ProgramResult run(const std::vector<std::string>& arguments) {
        return RunProgram(arguments, pump_);
    }

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Probe> probe_;
    // As large as the panel, so that tests can repaint the panel whole after something has covered
    // it.
    Bitmap red_{kPanelBounds.width(), kPanelBounds.height(), 0xFF0000};
    // Grows until a test clears it; the helpers look at its entire content.
    std::vector<Event> events_;
    std::vector<long> created_;
    x11test::Pump pump_;
};

// ---- start-up and screen ----

TEST(X11PlatformStart, WithoutDisplayExplainsWhy) {
    const char* display = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = display ? display : "";
    setenv("DISPLAY", ":4095", 1);  // no server listens there
    std::string error;
    const auto platform = CreateX11Platform(error);
    // Put back before the checks, because the later tests in this process connect to the display
    // named here.
    setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(platform);
    EXPECT_NE(error.find("cannot open display"), std::string::npos) << error;
    EXPECT_NE(error.find(":4095"), std::string::npos) << error;
}

TEST_F(X11PlatformTest, ScreenIsTheRootWindow) {
    // The size is the one the test session gives its screen. The extra parentheses keep the commas
    // inside the braces from being read as separators of the macro's arguments.
    EXPECT_EQ(platform_->desktopSize(), (Size{1280, 800}));
    EXPECT_EQ(platform_->virtualScreen(), (Rect{0, 0, 1280, 800}));
    Event event;
    EXPECT_FALSE(platform_->pollEvent(event)) << "nothing happened, so nothing to report";
}

TEST_F(X11PlatformTest, ScreenSizeChangesAreReported) {
    // xrandr complains about the output, but the screen does change size.
    run({"xrandr", "--fb", "1024x700"});
    // The outcome and the new size are stored, and checked only after the screen has its old size
    // back, so a failure here does not leave a 1024x700 screen to the tests that follow.
    const bool reported = waitForEvent(EventType::DisplayChanged);
    const Size changed = platform_->desktopSize();
    run({"xrandr", "--fb", "1280x800"});
    EXPECT_TRUE(reported);
    EXPECT_EQ(changed, (Size{1024, 700}));
    // Waits for the platform to hear of the second change too, so the restored size is confirmed
    // through the same path.
    EXPECT_TRUE(WaitUntil([&] { return platform_->desktopSize() == Size{1280, 800}; }, pump_));
}

TEST_F(X11PlatformTest, PointerPositionIsWhereThePointerWent) {
    // Corners, where an off-by-one shows, and a point over a window of ours, where an
    // answer relative to the window would.
    createShown(WindowKind::AlwaysOnTop, kPanelBounds, kBackground);
    // On a screen of 1280x800 the last pixel is 1279,799. The final point is 410,213 on the
    // screen, inside the panel, where an answer relative to the window would be 30,40.
    const Point points[] = {
        {0, 0}, {1279, 799}, {1279, 0}, {0, 799}, {kPanelBounds.left + 30, kPanelBounds.top + 40}};
    for (const Point& point : points) {
        ASSERT_EQ(
            run({"xdotool", "mousemove", std::to_string(point.x), std::to_string(point.y)}).status,
            0);
        // Polled, as xdotool can finish before the platform sees the pointer's new place.
        EXPECT_TRUE(WaitUntil([&] { return platform_->pointerPosition() == point; }, pump_))
            << "asked for " << point.x << "," << point.y << ", the platform says "
            << platform_->pointerPosition().x << "," << platform_->pointerPosition().y;
    }
}

// ---- dpi ----

// Dpi settings of the desktop for one case: resources merged with xrdb and the screen's
// size in millimetres, undone when it ends.
class DesktopDpi {
  public:
    explicit DesktopDpi(x11test::Pump pump) : pump_(std::move(pump)) {}
    // Undoes just the settings that were made, and does so as well when an assertion leaves the
    // test early.
    ~DesktopDpi() {
        if (resources_) removeResources();
        if (millimetres_.width > 0) resizeScreen(millimetres_);
    }

    ::testing::AssertionResult mergeResources(const std::string& text) {
        // Set before xrdb runs, so that a merge that fails halfway is undone too.
        resources_ = true;
        // The text reaches the shell as $0, an argument, so its spaces and line breaks need no
        // quoting. Merging keeps the resources that are already there, and -nocpp stops xrdb from
        // running the text through the C preprocessor.
        const auto merged =
            RunProgram({"sh", "-c", "printf '%s\\n' \"$0\" | xrdb -nocpp -merge", text}, pump_);
        if (merged.status == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xrdb: " << merged.output;
    }

    void removeResources() {
        // Removes the whole resource property from the root window, not just the last merge. After
        // two merges one call takes away both.
        RunProgram({"xrdb", "-remove"}, pump_);
        resources_ = false;
    }

    // Claims a physical size for the screen, as a server with a made-up one does.
    ::testing::AssertionResult setMillimetres(Size millimetres) {
        Probe before;
        const int screen = DefaultScreen(before.display());
        // The present pixels and millimetres are read before the change: resizeScreen passes the
        // pixels on, and the destructor needs the old millimetres to go back.
        pixels_ = {DisplayWidth(before.display(), screen), DisplayHeight(before.display(), screen)};
        millimetres_ = {DisplayWidthMM(before.display(), screen),
                        DisplayHeightMM(before.display(), screen)};
        resizeScreen(millimetres);
        Probe after;  // a connection gets the size as it was when it connected
        // Compares the new width in millimetres and makes sure the width in pixels stayed as it
        // was, since a dpi case is meaningful only if the physical size alone changed.
        if (DisplayWidthMM(after.display(), screen) == millimetres.width &&
            DisplayWidth(after.display(), screen) == pixels_.width)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xrandr did not change the screen's millimetres";
    }

  private:
    static std::string Text(Size size) {
        return std::to_string(size.width) + "x" + std::to_string(size.height);
    }

    // The pixels too: from the millimetres alone xrandr works out a size of its own.
    void resizeScreen(Size millimetres) {
        RunProgram({"xrandr", "--fb", Text(pixels_), "--fbmm", Text(millimetres)}, pump_);
    }

    x11test::Pump pump_;
    bool resources_ = false;
    Size pixels_;
    // A width of 0 means the size was not touched, and the destructor then leaves the screen
    // alone.
    Size millimetres_;
};

// Xft/DPI is given in 1024ths of a dot per inch, so 144 dpi is stored as 147456. It sits between a
// text and another integer setting, so a reader has to step over entries of differing kinds to
// find it.
x11test::XSettingsData DesktopSettingsWithDpi(int dpi) {
    x11test::XSettingsData data;
    data.text("Net/ThemeName", "Adwaita").integer("Xft/DPI", dpi * 1024).integer("Xft/Hinting", 1);
    return data;
}

// Shortens a settings block by one byte to make it damaged. The data must not be empty, as
// pop_back requires an element.
std::vector<unsigned char> Cut(std::vector<unsigned char> data) {
    data.pop_back();
    return data;
}

// One arrangement of dpi sources and the value a newly started platform must take from it. Null
// resources or absent settings mean that the source does not exist in that case.
struct DpiSourceCase {
    const char* what;
    const char* resources;                               // merged with xrdb
    std::optional<std::vector<unsigned char>> settings;  // a settings manager's
    bool oddMillimetres;                                 // a screen of 160 dpi by its size
    int dpi;
};

TEST_F(X11PlatformTest, DpiComesFromXftDpiElseXSettingsElse96) {
    // The order under test is a usable Xft.dpi, then a usable Xft/DPI, then 96. Values such as 0,
    // 5000 and -1 count as not given, so the next source decides. A block one byte short gives 96
    // rather than its 144, so damaged settings are not used in part.
    const DpiSourceCase cases[] = {
        {"Xft.dpi", "Xft.dpi: 144", std::nullopt, false, 144},
        {"Xft.dpi rounded", "Xft.antialias: 1\nXft.dpi: 119.6", std::nullopt, false, 120},
        {"Xft.dpi before XSETTINGS", "Xft.dpi: 120", DesktopSettingsWithDpi(144).bytes(), false,
         120},
        {"XSETTINGS without Xft.dpi", nullptr, DesktopSettingsWithDpi(144).bytes(), false, 144},
        {"XSETTINGS, MSB first", nullptr,
         x11test::XSettingsData(true).integer("Xft/DPI", 168 * 1024).bytes(), false, 168},
        {"XSETTINGS when Xft.dpi is nonsense", "Xft.dpi: 0", DesktopSettingsWithDpi(144).bytes(),
         false, 144},
        {"neither, whatever the screen's size", nullptr, std::nullopt, true, 96},
        {"Xft.dpi of nonsense only", "Xft.dpi: 5000", std::nullopt, true, 96},
        {"damaged XSETTINGS", nullptr, Cut(DesktopSettingsWithDpi(144).bytes()), true, 96},
        {"XSETTINGS without Xft/DPI", nullptr,
         x11test::XSettingsData().text("Net/ThemeName", "Adwaita").bytes(), false, 96},
        {"XSETTINGS of an unset Xft/DPI", nullptr,
         x11test::XSettingsData().integer("Xft/DPI", -1).bytes(), true, 96},
    };
    for (const DpiSourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared first in the loop and so destroyed last: the platform goes, then the settings
        // manager, then the resources and the screen size. The next case thus starts with none of
        // this one's settings.
        DesktopDpi desktop(pump_);
        if (c.resources) {
            ASSERT_TRUE(desktop.mergeResources(c.resources));
        }
        std::optional<x11test::SettingsManager> manager;
        if (c.settings) manager.emplace(*c.settings);
        if (c.oddMillimetres) {
            // 1280 pixels over 203 mm is 1280 * 25.4 / 203, about 160 dpi, and 800 over 127 mm is
            // exactly 160. The cases that set this expect 96, so a dpi worked out from the
            // screen's size would show.
            ASSERT_TRUE(desktop.setMillimetres({203, 127}));
        }
        std::string error;
        // A platform of the case's own, created after the settings are in place, because the test
        // is about what is found at start-up. The fixture's platform was created before them.
        const auto platform = CreateX11Platform(error);
        ASSERT_TRUE(platform) << error;
        EXPECT_EQ(platform->dpi(), c.dpi);
        WindowOptions options;
        options.bounds = kPanelBounds;
        const WindowHandle window = platform->createWindow(options);
        EXPECT_EQ(platform->windowDpi(window), c.dpi);
    }
}

TEST_F(X11PlatformTest, DpiChangesReachEveryWindowOnce) {
    // The change to 144 below would not be a change, and the list of five at the end would not
    // fit, if the session started with a dpi of its own.
    ASSERT_EQ(platform_->dpi(), 96) << "the session has no dpi settings";
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    ASSERT_TRUE(reachesPosition(panel, kPanelBounds.topLeft()));
    WindowOptions options;
    options.bounds = Rect::FromSize({40, 50}, {100, 80});
    const WindowHandle hidden = platform_->createWindow(options);  // never shown

    // Waits until the platform and both windows have heard of `dpi`.
    auto reaches = [&](int dpi) {
        // Looks at the newest DpiChanged of both windows rather than at whether one came, as
        // events of earlier steps are still in events_. The platform's own answers must agree with
        // the events.
        return WaitUntil(
            [&] {
                for (WindowHandle window : {panel, hidden}) {
                    const auto latest =
                        std::find_if(events_.rbegin(), events_.rend(), [&](const Event& e) {
                            return e.type == EventType::DpiChanged && e.window == window;
                        });
                    if (latest == events_.rend() || latest->dpi != dpi) return false;
                }
                return platform_->dpi() == dpi && platform_->windowDpi(panel) == dpi;
            },
            pump_);
    };
    DesktopDpi desktop(pump_);
    ASSERT_TRUE(desktop.mergeResources("Xft.dpi: 144"));
    ASSERT_TRUE(reaches(144));
    // Other resources, and a settings manager while Xft.dpi holds: nothing to tell.
    ASSERT_TRUE(desktop.mergeResources("XTerm*faceName: Mono"));
    auto first = std::make_unique<x11test::SettingsManager>(DesktopSettingsWithDpi(120).bytes());
    // Takes both merges away, so the running manager's 120 now counts.
    desktop.removeResources();
    ASSERT_TRUE(reaches(120)) << "the settings manager's dpi once Xft.dpi is gone";
    first->publish(DesktopSettingsWithDpi(168).bytes());
    ASSERT_TRUE(reaches(168)) << "a change of the manager's settings";
    // The settings change but the dpi in them stays 168. An event for this would appear as a
    // second 168 in the lists compared at the end.
    first->publish(DesktopSettingsWithDpi(168).text("Gtk/FontName", "Sans 10").bytes());
    // A second manager takes the settings selection over while the first object still exists, so
    // the platform must turn to the new owner.
    auto second = std::make_unique<x11test::SettingsManager>(DesktopSettingsWithDpi(192).bytes());
    ASSERT_TRUE(reaches(192)) << "a new manager replacing the first";
    first.reset();  // the replaced manager's end changes nothing
    // The last source goes, and the dpi falls back to 96.
    second.reset();
    ASSERT_TRUE(reaches(96)) << "no manager left";

    // One event per window and change, each where the window is.
    const Point hiddenAt{40, 50};
    // Gathers the dpi values per window in the order they came. Comparing whole lists finds a
    // missing, a repeated and an unwanted event alike.
    std::map<WindowHandle, std::vector<int>> told;
    for (const Event& event : events_) {
        if (event.type != EventType::DpiChanged) continue;
        told[event.window].push_back(event.dpi);
        EXPECT_EQ(event.position, event.window == panel ? kPanelBounds.topLeft() : hiddenAt);
    }
    // One entry for each step that changed the dpi: the merge, its removal, the republished
    // settings, the second manager, and the end of that manager.
    const std::vector<int> changes{144, 120, 168, 192, 96};
    EXPECT_EQ(told[panel], changes);
    EXPECT_EQ(told[hidden], changes);
}

TEST_F(X11PlatformTest, DpiFollowsXSettingsOnceXftDpiIsRemoved) {
    DesktopDpi desktop(pump_);
    ASSERT_TRUE(desktop.mergeResources("Xft.dpi: 144"));
    // Running before the new platform starts, but outranked by Xft.dpi. The platform must still
    // notice it, or removing the resources would lead to 96 instead of 120.
    const x11test::SettingsManager manager(DesktopSettingsWithDpi(120).bytes());
    std::string error;
    // The new platform is created before the assignment destroys the fixture's first one, so for a
    // moment both are connected.
    platform_ = CreateX11Platform(error);
    ASSERT_TRUE(platform_) << error;
    EXPECT_EQ(platform_->dpi(), 144);
    desktop.removeResources();
    EXPECT_TRUE(WaitUntil([&] { return platform_->dpi() == 120; }, pump_));
}

TEST_F(X11PlatformTest, TextComesFromOneEngine) {
    TextEngine& text = platform_->text();
    const FontHandle font = text.resolveFont(FontSpec{});
    EXPECT_NE(font, 0u);
    EXPECT_GT(text.measure(font, "Huevista").width, 20);
    // The same object must come back, as font handles obtained from it are used with it later.
    EXPECT_EQ(&platform_->text(), &text);
}

// Once the first frame is up and the program waits, the fonts drawn with an expected face
// are confirmed: where the configuration gives another face, the program hears that the
// fonts changed (and draws again); where it gives the same, nothing comes.
TEST(X11PlatformFonts, AFaceTheConfigurationDoesNotGiveIsReportedAsChangedAfterTheFirstFrame) {
    // Identifiers of two timers: one bounds the wait for a late fonts event, the other ends the
    // loop if the window does not show at all.
    constexpr int kAfterTheFirstFrame = 1, kGiveUp = 2;
    for (const char* file :
         {HUEVISTA_TEST_LIBERATION_SANS, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        // Claims that the given file is the face for this family name. The test runs once with a
        // Liberation file, taken to be what the configuration gives, and once with DejaVu Sans,
        // taken to differ from it.
        const ExpectedFace expected{"MS Sans Serif", false, false, file, 0, false, false};
        std::string error;
        const auto platform =
            CreateX11Platform(error, CreateFreeTypeTextEngineForFirstFrame({&expected, 1}));
        ASSERT_TRUE(platform) << error;
        const bool configured = std::string(file).find("Liberation") != std::string::npos;
        // The font has to be resolved with the expected face before the wait begins, or there
        // would be nothing to confirm afterwards.
        platform->text().resolveFont(FontSpec{});  // the panel's own font, drawn first
        WindowOptions options;
        options.kind = WindowKind::AlwaysOnTop;
        options.bounds = kPanelBounds;
        const WindowHandle window = platform->createWindow(options);
        platform->showWindow(window);
        platform->setTimer(kGiveUp, 10000);
        bool exposed = false, changed = false;
        Event event;
        while (platform->waitEvent(event)) {
            // Reacts to the first exposure only; later ones would set the short timer anew and put
            // off the end of the wait.
            if (event.type == EventType::Exposed && event.window == window && !exposed) {
                exposed = true;
                platform->setTimer(kAfterTheFirstFrame, 1500);  // time enough on a busy machine
            }
            if (event.type == EventType::FontsChanged) changed = true;
            // Ends on the fonts event or on either timer. If the short timer ends it, no change
            // was reported in the 1.5 seconds after the exposure, which is what the configured
            // face should give.
            if (changed || event.type == EventType::Timer) break;
        }
        // Tells a window that did not show within ten seconds apart from a true answer that the
        // fonts stayed the same.
        ASSERT_TRUE(exposed) << "the window never showed";
        EXPECT_EQ(changed, !configured) << file;
        platform->destroyWindow(window);
    }
}

// ---- windows ----

TEST_F(X11PlatformTest, PanelSitsWhereAskedWithoutDecorations) {
    const WindowHandle panel =
        createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000, "Huevista \u2713 Gr\u00FCn");
    ASSERT_TRUE(reachesPosition(panel, kPanelBounds.topLeft()));
    EXPECT_EQ(probe_->size(panel), kPanelBounds.size());
    // The platform reports the client area's place, the same one it was asked for, and not that of
    // a frame.
    EXPECT_EQ(platform_->windowPosition(panel), kPanelBounds.topLeft());
    // No title bar or border: the frame, if any, is the client's size.
    EXPECT_EQ(probe_->size(probe_->topLevel(panel)), kPanelBounds.size());
    // A panel without this property passes as well, as the loop then has nothing to look at.
    for (long extent : probe_->cardinals(panel, "_NET_FRAME_EXTENTS"))
        EXPECT_EQ(extent, 0);
    // The title in UTF-8 for EWMH readers, in Latin-1 for the others.
    std::string type;
    EXPECT_EQ(probe_->text(panel, "_NET_WM_NAME", &type), "Huevista \u2713 Gr\u00FCn");
    EXPECT_EQ(type, "UTF8_STRING");
    // Latin-1 has the u with umlaut as the single byte FC, but no check mark, so a question mark
    // stands in for it.
    EXPECT_EQ(probe_->text(panel, "WM_NAME", &type), "Huevista ? Gr\xFCn");
    EXPECT_EQ(type, "STRING");
    // Not in the taskbar, and above ordinary windows.
    std::vector<std::string> states;
    for (long atom : probe_->cardinals(panel, "_NET_WM_STATE")) {
        // Xlib allocates the name; it is copied into the list before being freed.
        char* name = XGetAtomName(probe_->display(), static_cast<Atom>(atom));
        states.push_back(name);
        XFree(name);
    }
    for (const char* state :
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
}

TEST_F(X11PlatformTest, PanelStaysAboveAnActivatedOrdinaryWindow) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    // Spans 300 to 700 across and 100 to 500 down, so it overlaps the panel at 380,173 and would
    // cover part of it if it came out on top.
    const WindowHandle ordinary = createShown(WindowKind::Normal, {300, 100, 700, 500}, 0x00FF00);
    platform_->activateWindow(ordinary);
    ASSERT_TRUE(waitForEvent(EventType::Activated, ordinary)) << "activation gives the focus";
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The order runs from the bottom to the top, so a later place means higher. The
            // outermost ancestors are compared, because under a window manager the root's children
            // are the frames and not the client windows.
            const auto order = probe_->stackingOrder();
            const auto panelAt = std::find(order.begin(), order.end(), probe_->topLevel(panel));
            const auto ordinaryAt =
                std::find(order.begin(), order.end(), probe_->topLevel(ordinary));
            return panelAt != order.end() && ordinaryAt != order.end() && panelAt > ordinaryAt;
        },
        pump_));
    // Covered for a moment or not, the panel repaints on Expose as the program would.
    WaitUntil([&] { return received(EventType::Exposed); }, pump_, 100ms);
    platform_->present(panel, red_, red_.bounds());
    EXPECT_TRUE(allPixels(capture(kPanelBounds), 0xFF0000));
}

// An activation asked for as a window is shown waits for its first frame to be put, and
// is carried out then (without a window manager, nothing else would give it the focus).
TEST_F(X11PlatformTest, AnActivationAskedBeforeTheFirstFrameIsCarriedOutOnceItIsPut) {
    const WindowHandle ordinary = createShown(WindowKind::Normal, {300, 100, 700, 500}, 0x00FF00);
    // Another window takes the focus first, so that the panel's later Activated event can only
    // mean that the focus moved to it.
    platform_->activateWindow(ordinary);
    ASSERT_TRUE(waitForEvent(EventType::Activated, ordinary));
    WindowOptions options;
    options.bounds = kPanelBounds;
    options.title = "Huevista test";
    const WindowHandle panel = platform_->createWindow(options);
    // Built by hand, since createShown would present a frame before the activation is asked for.
    // It therefore has to be noted for TearDown here as well.
    created_.push_back(static_cast<long>(panel));
    platform_->showWindow(panel);
    // Called before there is a frame. The request has to be remembered until present puts one, and
    // the Activated event is awaited after that.
    platform_->activateWindow(panel);
    ASSERT_TRUE(waitForEvent(EventType::Exposed, panel));
    platform_->present(panel, red_, red_.bounds());
    EXPECT_TRUE(waitForEvent(EventType::Activated, panel));
    EXPECT_TRUE(allPixels(capture(kPanelBounds), 0xFF0000));
}

// Without a window manager, another program that keeps its own window on top as we do:
// the two raise each other a bounded number of times, then the stacking settles.
TEST_F(X11PlatformTest, KeepingOnTopAgainstAnotherProgramSettles) {
    if (WindowManagerRunning()) GTEST_SKIP() << "the window manager keeps the layers";
    // The probe's connection plays the other program, so both sides run in this one thread and
    // take turns in rivalPump.
    Display* rivalDisplay = probe_->display();
    const Window root = probe_->root();
    // Makes the server report the mapping and restacking of the root's children to the rival,
    // whichever program caused it.
    XSelectInput(rivalDisplay, root, SubstructureNotifyMask);
    const Window rival =
        XCreateSimpleWindow(rivalDisplay, root, 300, 100, 400, 300, 0, 0, 0x00FF00);
    XMapWindow(rivalDisplay, rival);
    XSync(rivalDisplay, False);
    createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    // The rival raises its window whenever another comes above it; every restack shows.
    using Clock = std::chrono::steady_clock;
    // Moved forward with each restack the rival hears of; the wait below measures how long it has
    // been quiet.
    auto lastRestack = Clock::now();
    // One turn for both sides: the platform handles its events first, then the rival takes what is
    // queued for it and may raise its window, which gives the platform something to answer in the
    // next turn.
    auto rivalPump = [&] {
        pump();
        while (XPending(rivalDisplay)) {
            XEvent event;
            XNextEvent(rivalDisplay, &event);
            if (event.type != ConfigureNotify && event.type != MapNotify) continue;
            lastRestack = Clock::now();
            // The last entry is the topmost window. Raising only when the rival is not there keeps
            // it from answering its own restacks, so a continuing contest must have the platform
            // taking part.
            if (probe_->stackingOrder().back() != rival) XRaiseWindow(rivalDisplay, rival);
        }
        XFlush(rivalDisplay);
    };
    // Settled means 1.5 seconds without a restack. If the two kept answering each other, the ten
    // seconds would run out first.
    EXPECT_TRUE(WaitUntil([&] { return Clock::now() - lastRestack > 1500ms; }, rivalPump, 10s))
        << "the two windows go on raising each other";
    // Stops listening before the window is destroyed, so the probe's queue does not fill with the
    // notices of this clean-up.
    XSelectInput(rivalDisplay, root, NoEventMask);
    XDestroyWindow(rivalDisplay, rival);
    XSync(rivalDisplay, False);
}

// A dock of another program along the bottom edge, as a desktop's panel or tray is.
class Dock {
  public:
    explicit Dock(Display* display) : display_(display) {
        // 30 pixels high from 770 down, so it ends at the bottom of an 800 pixel screen and spans
        // its full width.
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 770, 1280, 30, 0, 0,
                                      0x00FF00);
        // Xlib takes 32-bit property data as an array of longs, also where a long has 64 bits, so
        // the atom is put into a long rather than passed as a narrower type.
        const long dock =
            static_cast<long>(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False));
        XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                        XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock),
                        1);
        // States that the position in the window's geometry is intended, so the window manager
        // does not choose one itself. The hints and the type go before the mapping, as a window
        // manager reads them when it takes the window over.
        XSizeHints hints{};
        hints.flags = USPosition | PPosition;
        XSetWMNormalHints(display, window_, &hints);
        XMapWindow(display, window_);
        XSync(display, False);
    }
    ~Dock() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    // A copy would destroy the same window a second time.
    Dock(const Dock&) = delete;
    Dock& operator=(const Dock&) = delete;
    Window window() const { return window_; }

  private:
    // Borrowed from the probe, which must outlive the dock; a dock local to a test is gone before
    // the fixture drops the probe.
    Display* display_;
    Window window_;
};

TEST_F(X11PlatformTest, OverlayStaysBelowThePanelAndTheDocks) {
    setBackground(kBackground);
    // The desktop's dock is there first, in the panel's layer or below it.
    const Dock dock(probe_->display());
    ASSERT_TRUE(WaitUntil([&] { return probe_->viewable(dock.window()); }, pump_));
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    ASSERT_TRUE(waitForEvent(EventType::Exposed, panel)) << "mapping exposes it";
    // Drops the exposure that came from the panel's mapping, so the later wait is met by one the
    // overlay caused.
    events_.clear();
    const WindowHandle overlay =
        createShown(WindowKind::Overlay, {0, 0, 1280, 800}, 0x0000FF, "overlay");
    platform_->placeOverlayBelow(overlay, panel);
    Bitmap blue = platform_->createBitmap({1280, 800});
    blue.fill(0x0000FF);
    // Stays 0 until the ordinary window exists, and placed leaves out its condition until then.
    // The lambda refers to this variable, so assigning it later is enough to bring the condition
    // in.
    WindowHandle ordinary = 0;
    // Below the panel and the dock; above every other window of ours.
    auto placed = [&] {
        // The overlay is looked up by its own window, not by an outermost ancestor: it has to be a
        // direct child of the root, without a frame. The other windows may be framed and are
        // compared by their outermost ancestor.
        const auto order = probe_->stackingOrder();
        const auto at = [&](Window window) {
            return std::find(order.begin(), order.end(), window);
        };
        const auto overlayAt = at(overlay);
        return overlayAt != order.end() && overlayAt < at(probe_->topLevel(panel)) &&
               overlayAt < at(probe_->topLevel(dock.window())) &&
               (!ordinary || at(probe_->topLevel(ordinary)) < overlayAt);
    };
    ASSERT_TRUE(WaitUntil(placed, pump_));
    platform_->present(overlay, blue, blue.bounds());
    // The overlay covered the panel until it went below: the panel is told to repaint.
    ASSERT_TRUE(waitForEvent(EventType::Exposed, panel));
    platform_->present(panel, red_, red_.bounds());
    EXPECT_TRUE(allPixels(capture(kPanelBounds), 0xFF0000));
    // The three captured areas lie in the panel, in the open part of the overlay and in the dock,
    // so each shows which window is on top there.
    EXPECT_TRUE(allPixels(capture({0, 0, 300, 100}), 0x0000FF));
    EXPECT_TRUE(allPixels(capture({0, 770, 300, 800}), 0x00FF00)) << "the dock is covered";

    // Another program raises the overlay over everything: it goes back below.
    XRaiseWindow(probe_->display(), overlay);
    XSync(probe_->display(), False);
    EXPECT_TRUE(WaitUntil(placed, pump_));
    // So it does when an ordinary window comes up.
    ordinary = createShown(WindowKind::Normal, {10, 10, 200, 200}, 0x00FF00);
    platform_->activateWindow(ordinary);
    EXPECT_TRUE(WaitUntil(placed, pump_));
}

// However the overlay goes away from outside, the program hears that it was asked to
// close; shown again, it is there as before. Our own hiding tells nothing.
TEST_F(X11PlatformTest, OverlayGoneFromOutsideAsksToClose) {
    const WindowHandle overlay =
        createShown(WindowKind::Overlay, {0, 0, 1280, 800}, 0x0000FF, "overlay");
    platform_->hideWindow(overlay);
    platform_->showWindow(overlay);
    ASSERT_TRUE(WaitUntil([&] { return probe_->viewable(overlay); }, pump_));
    pump();
    // Checked after the overlay is viewable again and the pending events are taken, so the notices
    // of the platform's own unmapping have had their chance to be misread.
    EXPECT_FALSE(received(EventType::CloseRequested)) << "our own hiding is no close request";

    XUnmapWindow(probe_->display(), overlay);
    XSync(probe_->display(), False);
    ASSERT_TRUE(waitForEvent(EventType::CloseRequested, overlay)) << "unmapped";
    // Hides the overlay as the program does on a close request. Clearing the events afterwards
    // makes the next CloseRequested stem from the destruction alone.
    platform_->hideWindow(overlay);
    events_.clear();

    platform_->showWindow(overlay);
    ASSERT_TRUE(WaitUntil([&] { return probe_->viewable(overlay); }, pump_));
    // X lets one client destroy another's window, so the platform's window identifier is now dead
    // although its handle stays in use.
    XDestroyWindow(probe_->display(), overlay);
    XSync(probe_->display(), False);
    ASSERT_TRUE(waitForEvent(EventType::CloseRequested, overlay)) << "destroyed";
    platform_->hideWindow(overlay);

    // A new window stands for it, under the same handle: shown, painted, its events.
    platform_->showWindow(overlay);
    // The handle no longer equals the X window, so the replacement is found by its looks: a
    // viewable child of the root that covers the whole screen.
    Window remade = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (Window window : probe_->stackingOrder())
                if (probe_->viewable(window) && probe_->size(window) == Size{1280, 800})
                    remade = window;
            return remade != 0;
        },
        pump_));
    EXPECT_NE(remade, Window{overlay});
    Bitmap blue = platform_->createBitmap({1280, 800});
    blue.fill(0x0000FF);
    platform_->present(overlay, blue, blue.bounds());
    EXPECT_TRUE(allPixels(capture({0, 0, 300, 100}), 0x0000FF));
    events_.clear();
    // The overlay starts at the screen's origin, so its client position equals the screen
    // position. The event must carry the old handle although it comes from the new window.
    ASSERT_EQ(run({"xdotool", "mousemove", "50", "60", "click", "1"}).status, 0);
    ASSERT_TRUE(waitForEvent(EventType::MouseUp, overlay));
    EXPECT_EQ(lastEvent(EventType::MouseUp).position, (Point{50, 60}));
    EXPECT_TRUE(probe_->cardinals(remade, "WM_PROTOCOLS").empty())
        << "a close request the overlay never asked for";
}

TEST_F(X11PlatformTest, CaptionDragMovesTheWindow) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    ASSERT_TRUE(reachesPosition(panel, kPanelBounds.topLeft()));
    ASSERT_EQ(run({"xdotool", "mousemove", "400", "200", "mousedown", "1"}).status, 0);
    ASSERT_TRUE(waitForEvent(EventType::MouseDown, panel));
    const Event press = lastEvent(EventType::MouseDown);
    // The press at 400,200 lies 20 to the right of and 27 below the panel's corner at 380,173.
    EXPECT_EQ(press.position, (Point{20, 27}));
    EXPECT_EQ(press.screenPosition, (Point{400, 200}));
    // Given the press in screen coordinates, the drag can keep the pointer at the same spot of the
    // panel while the panel moves under it.
    platform_->beginCaptionDrag(panel, press.screenPosition);
    pump();
    // The pointer goes from 400,200 to 450,230 in two steps. The short pauses leave time for the
    // moves to be handled before the button comes up.
    ASSERT_EQ(run({"xdotool", "mousemove", "420", "210", "sleep", "0.05", "mousemove", "450", "230",
                   "sleep", "0.05", "mouseup", "1"})
                  .status,
              0);
    // The pointer moved by 50 and 30, so the corner goes from 380,173 to 430,203.
    const Point moved{430, 203};
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Waits for the last reported position and not the first, as there may be one for each
            // step of the drag. The received() check keeps a default event from being taken for a
            // real one.
            const Event last = lastEvent(EventType::Moved);
            return received(EventType::Moved) && last.window == panel && last.position == moved;
        },
        pump_));
    EXPECT_EQ(platform_->windowPosition(panel), moved);
    EXPECT_EQ(probe_->rootPosition(panel), moved);
}

TEST_F(X11PlatformTest, MouseEventsCarryClientAndScreenPositions) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    ASSERT_TRUE(reachesPosition(panel, kPanelBounds.topLeft()));
    // The last move takes the pointer off the panel, so once MouseLeave has come, the clicks and
    // moves before it have been delivered too and can be counted.
    ASSERT_EQ(run({"xdotool", "mousemove", "390", "180", "click", "4", "click", "3", "mousemove",
                   "395", "190", "mousemove", "10", "10"})
                  .status,
              0);
    ASSERT_TRUE(waitForEvent(EventType::MouseLeave, panel));
    std::vector<Event> mouse;
    for (const Event& e : events_)
        if (e.window == panel && (e.type == EventType::MouseDown || e.type == EventType::MouseUp))
            mouse.push_back(e);
    ASSERT_EQ(mouse.size(), 2u) << "the wheel (button 4) is no press";
    EXPECT_EQ(mouse[0].type, EventType::MouseDown);
    EXPECT_EQ(mouse[0].button, MouseButton::Right);
    // 390,180 on the screen less the corner at 380,173.
    EXPECT_EQ(mouse[0].position, (Point{10, 7}));
    EXPECT_EQ(mouse[0].screenPosition, (Point{390, 180}));
    EXPECT_EQ(mouse[1].type, EventType::MouseUp);
    const auto moves = std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.type == EventType::MouseMove && e.window == panel && e.position == Point{15, 17};
    });
    // Exactly one event for the move to 395,190, which is 15,17 in the panel: neither lost nor
    // reported twice.
    EXPECT_EQ(moves, 1);
}

// An xdotool key name with what KeyDown must carry for it. Named keys have character 0; character
// keys carry the unshifted letter, so shift+b is 'b' with kShift beside it.
struct KeyCase {
    const char* xdotoolKey;
    Key key;
    char32_t character;
    unsigned modifiers;
};

TEST_F(X11PlatformTest, KeysArriveAsTheProgramNamesThem) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    // Key events go to the window with the focus, so the panel must have it before the first key
    // is sent.
    platform_->activateWindow(panel);
    ASSERT_TRUE(waitForEvent(EventType::Activated, panel));
    const KeyCase cases[] = {
        {"Return", Key::Enter, 0, 0},
        {"KP_Enter", Key::Enter, 0, 0},
        {"Escape", Key::Escape, 0, 0},
        {"Tab", Key::Tab, 0, 0},
        {"shift+Tab", Key::Tab, 0, kShift},
        {"space", Key::Space, 0, 0},
        {"Left", Key::Left, 0, 0},
        {"Down", Key::Down, 0, 0},
        {"Home", Key::Home, 0, 0},
        {"End", Key::End, 0, 0},
        {"Prior", Key::PageUp, 0, 0},
        {"Next", Key::PageDown, 0, 0},
        {"a", Key::Character, U'a', 0},
        {"shift+b", Key::Character, U'b', kShift},
        {"alt+c", Key::Character, U'c', kAlt},
        {"ctrl+7", Key::Character, U'7', kControl},
    };
    for (const KeyCase& c : cases) {
        // The previous key's event would otherwise satisfy the wait and be compared with this
        // case.
        events_.clear();
        ASSERT_EQ(run({"xdotool", "key", "--clearmodifiers", c.xdotoolKey}).status, 0);
        ASSERT_TRUE(waitForEvent(EventType::KeyDown, panel)) << c.xdotoolKey;
        const Event key = lastEvent(EventType::KeyDown);
        EXPECT_EQ(key.key, c.key) << c.xdotoolKey;
        EXPECT_EQ(key.character, c.character) << c.xdotoolKey;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.xdotoolKey;
    }
}

TEST_F(X11PlatformTest, WindowManagerRequestsBecomeEvents) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    Display* other = probe_->display();
    XEvent close{};
    // The message a window manager sends when the user closes a window: WM_PROTOCOLS with
    // WM_DELETE_WINDOW as its first value, in 32-bit units. With an empty event mask it goes to
    // the client that created the window.
    close.xclient.type = ClientMessage;
    close.xclient.window = panel;
    close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    XSendEvent(other, panel, False, NoEventMask, &close);
    XFlush(other);
    EXPECT_TRUE(waitForEvent(EventType::CloseRequested, panel));
    // Returns instead of skipping, since the close request above has been checked by now.
    // Minimizing needs a window manager to carry it out.
    if (!WindowManagerRunning()) return;
    ASSERT_EQ(run({"xdotool", "windowminimize", std::to_string(panel)}).status, 0);
    EXPECT_TRUE(waitForEvent(EventType::Minimized, panel));
}

TEST_F(X11PlatformTest, ShowingAgainKeepsPositionAndLayer) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    platform_->hideWindow(panel);
    // Moved only after the hiding has taken effect, so the new position is given to an unmapped
    // window and has to survive the next showing.
    ASSERT_TRUE(WaitUntil([&] { return !probe_->viewable(panel); }, pump_));
    const Point elsewhere{900, 300};
    platform_->moveWindow(panel, elsewhere);
    platform_->showWindow(panel);
    ASSERT_TRUE(WaitUntil([&] { return probe_->viewable(panel); }, pump_));
    EXPECT_TRUE(reachesPosition(panel, elsewhere));
    if (!WindowManagerRunning()) return;
    const long above =
        static_cast<long>(XInternAtom(probe_->display(), "_NET_WM_STATE_ABOVE", False));
    // A window manager following EWMH drops the state property when a window is withdrawn, so the
    // layer has to be asked for again on each showing.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto state = probe_->cardinals(panel, "_NET_WM_STATE");
            return std::find(state.begin(), state.end(), above) != state.end();
        },
        pump_));
}

// ---- presenting and capturing ----

TEST_F(X11PlatformTest, CaptureReturnsWhatWasPresented) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0);
    ASSERT_TRUE(reachesPosition(panel, kPanelBounds.topLeft()));
    // A pattern with every channel varying, from shared memory and from the heap.
    Bitmap shared = platform_->createBitmap(kPanelBounds.size());
    Bitmap heap(kPanelBounds.width(), kPanelBounds.height());
    for (Bitmap* content : {&shared, &heap}) {
        for (int y = 0; y < content->height(); ++y)
            for (int x = 0; x < content->width(); ++x)
                content->setPixel(
                    x, y,
                    static_cast<Pixel>((x * 7) << 16 | (y * 3 % 256) << 8 | ((x + y) % 256)) ^
                        (content == &heap ? 0x808080u : 0u));
        platform_->present(panel, *content, content->bounds());
        const Bitmap shot = capture(kPanelBounds);
        ASSERT_EQ(shot.size(), kPanelBounds.size());
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, content->pixel(x, y) & 0xFFFFFF)
                    << x << "," << y << (content == &heap ? " heap" : " shared");
    }
    // Presenting a dirty rectangle changes that rectangle only.
    heap.fill(0x00FF00);
    // The bitmap is green throughout, but just this rectangle is handed over. Right and bottom are
    // exclusive: 29,39 is the last pixel to change, while 30,40 and 9,20 keep the pattern.
    platform_->present(panel, heap, {10, 20, 30, 40});
    const Bitmap shot = capture(kPanelBounds);
    EXPECT_EQ(shot.pixel(10, 20) & 0xFFFFFF, 0x00FFu << 8);
    EXPECT_EQ(shot.pixel(29, 39) & 0xFFFFFF, 0x00FFu << 8);
    EXPECT_NE(shot.pixel(30, 40) & 0xFFFFFF, 0x00FFu << 8);
    EXPECT_NE(shot.pixel(9, 20) & 0xFFFFFF, 0x00FFu << 8);
}

TEST_F(X11PlatformTest, CaptureOfTheBackgroundReusesTheTarget) {
    setBackground(kBackground);
    Bitmap shot;
    ASSERT_TRUE(platform_->captureScreen({1000, 20, 1100, 70}, shot));
    EXPECT_EQ(shot.size(), (Size{100, 50}));
    EXPECT_TRUE(allPixels(shot, kBackground));
    // The next pick of the same size lands in the same memory.
    const Pixel* memory = shot.row(0);
    setBackground(0x102030);
    ASSERT_TRUE(platform_->captureScreen({1000, 20, 1100, 70}, shot));
    EXPECT_EQ(shot.row(0), memory);
    EXPECT_TRUE(allPixels(shot, 0x102030));
}

TEST_F(X11PlatformTest, CaptureIsClampedToTheScreen) {
    Bitmap shot;
    // From 1200,750 the screen has 80 columns and 50 rows left, and the rest of the rectangle is
    // cut off. The second rectangle begins right of the screen and has nothing left.
    ASSERT_TRUE(platform_->captureScreen({1200, 750, 1400, 900}, shot));
    EXPECT_EQ(shot.size(), (Size{80, 50}));
    EXPECT_FALSE(platform_->captureScreen({2000, 0, 2100, 100}, shot));
    EXPECT_TRUE(shot.empty()) << "a failed capture leaves the target empty";
}

TEST_F(X11PlatformTest, HiddenWindowIsAbsentFromCapture) {
    setBackground(kBackground);
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    // Makes sure the panel was visible in a capture first; otherwise the background found after
    // hiding it would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return allPixels(capture(kPanelBounds), 0xFF0000); }, pump_));
    platform_->hideWindow(panel);
    EXPECT_TRUE(WaitUntil([&] { return allPixels(capture(kPanelBounds), kBackground); }, pump_));
}

// ---- clipboard ----

class X11ClipboardTest : public X11PlatformTest,
                         public ::testing::WithParamInterface<const char*> {};

// xclip asks this process for the text, which run answers by pumping. The bytes must match
// exactly, without an added line break.
TEST_P(X11ClipboardTest, OtherProgramsReadTheText) {
    const std::string text = GetParam();
    ASSERT_TRUE(platform_->setClipboardText(text));
    const auto utf8 = run({"xclip", "-o", "-selection", "clipboard"});
    EXPECT_EQ(utf8.status, 0);
    EXPECT_EQ(utf8.output, text);
}

// Colour notations in plain ASCII, a text that fits Latin-1, and one that needs UTF-8.
INSTANTIATE_TEST_SUITE_P(Texts, X11ClipboardTest,
                         ::testing::Values("#1A2B3C", "$00C0FFEE", "0xEEFFC0", "Grün 90°",
                                           "Ж → ✓ 色"));

TEST_F(X11PlatformTest, ClipboardOffersTheTextTargetsOnly) {
    ASSERT_TRUE(platform_->setClipboardText("Grün ✓"));
    const auto targets = run({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
    ASSERT_EQ(targets.status, 0);
    std::vector<std::string> names = Split(targets.output, '\n');
    // Sorted because the order in which the targets are offered does not matter.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MULTIPLE", "STRING", "TARGETS", "TEXT", "TIMESTAMP",
                                               "UTF8_STRING"}));
    // STRING is Latin-1: the check mark has no Latin-1 form.
    const auto latin1 = run({"xclip", "-o", "-selection", "clipboard", "-t", "STRING"});
    EXPECT_EQ(latin1.output, "Gr\xFCn ?");
    // TEXT in whichever encoding holds it all: here only UTF-8 does.
    EXPECT_EQ(run({"xclip", "-o", "-selection", "clipboard", "-t", "TEXT"}).output,
              "Gr\u00FCn \u2713");
    const auto refused = run({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"});
    // A target that is not offered has to be refused with an answer, which makes xclip fail
    // instead of wait.
    EXPECT_NE(refused.status, 0);
}

TEST_F(X11PlatformTest, ClipboardRefusesTextTooLongForOneTransfer) {
    Display* other = probe_->display();
    // The limit comes in units of four bytes, and the extended one is 0 when the server has no
    // large requests. Times four plus 16, the text is longer than the largest single request.
    long units = XExtendedMaxRequestSize(other);
    if (units == 0) units = XMaxRequestSize(other);
    // Taking the clipboard succeeds even with this text; the refusal comes when another program
    // asks for it.
    ASSERT_TRUE(platform_->setClipboardText(std::string(units * 4 + 16, 'a')));
    EXPECT_NE(run({"xclip", "-o", "-selection", "clipboard"}).status, 0);
    // Refused, not stuck: the next text goes through.
    ASSERT_TRUE(platform_->setClipboardText("#FEDCBA"));
    EXPECT_EQ(run({"xclip", "-o", "-selection", "clipboard"}).output, "#FEDCBA");
}

TEST_F(X11PlatformTest, ClipboardAnswersMultipleTargetsAtOnce) {
    ASSERT_TRUE(platform_->setClipboardText("#ABCDEF"));
    Display* other = probe_->display();
    // Not mapped; it exists to receive the answer in its properties.
    const Window requestor = XCreateSimpleWindow(other, probe_->root(), 0, 0, 1, 1, 0, 0, 0);
    auto atom = [&](const char* name) { return XInternAtom(other, name, False); };
    // Two requests, each a target and the property to put it in: one the platform offers and one
    // it does not. They are longs because Xlib expects that for 32-bit data.
    const long pairs[] = {static_cast<long>(atom("UTF8_STRING")), static_cast<long>(atom("P1")),
                          static_cast<long>(atom("image/png")), static_cast<long>(atom("P2"))};
    XChangeProperty(other, requestor, atom("PAIRS"), atom("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs), 4);
    XConvertSelection(other, atom("CLIPBOARD"), atom("MULTIPLE"), atom("PAIRS"), requestor,
                      CurrentTime);
    XFlush(other);
    XEvent reply{};
    // Checks for the reply without blocking. A blocking read would stop the pump, and with it the
    // platform that has to write the reply.
    ASSERT_TRUE(WaitUntil(
        [&] { return XCheckTypedWindowEvent(other, requestor, SelectionNotify, &reply); }, pump_));
    EXPECT_EQ(reply.xselection.property, atom("PAIRS"));
    // The refused target is replaced by None; the other one is there.
    EXPECT_EQ(probe_->cardinals(requestor, "PAIRS"),
              (std::vector<long>{pairs[0], pairs[1], 0, pairs[3]}));
    std::string type;
    // The converted text itself arrives in the property named in the first pair.
    EXPECT_EQ(probe_->text(requestor, "P1", &type), "#ABCDEF");
    EXPECT_EQ(type, "UTF8_STRING");
    XDestroyWindow(other, requestor);
}

TEST_F(X11PlatformTest, ClipboardOutlivesARequestorThatVanished) {
    ASSERT_TRUE(platform_->setClipboardText("#123456"));
    Display* other = probe_->display();
    // Destroyed right away, so the identifier is a well-formed one that names no window.
    const Window gone = XCreateSimpleWindow(other, probe_->root(), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(other, gone);
    const Atom clipboard = XInternAtom(other, "CLIPBOARD", False);
    XEvent request{};
    request.xselectionrequest.type = SelectionRequest;
    request.xselectionrequest.owner = XGetSelectionOwner(other, clipboard);
    request.xselectionrequest.requestor = gone;
    request.xselectionrequest.selection = clipboard;
    request.xselectionrequest.target = XInternAtom(other, "UTF8_STRING", False);
    request.xselectionrequest.property = XInternAtom(other, "P1", False);
    request.xselectionrequest.time = CurrentTime;
    // Forges the request the server would pass on, addressed to the clipboard's owner. Answering
    // writes to a window that is gone, which X reports as an error, and Xlib's default handling of
    // such an error ends the process.
    XSendEvent(other, request.xselectionrequest.owner, False, NoEventMask, &request);
    XSync(other, False);
    const auto after = run({"xclip", "-o", "-selection", "clipboard"});
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.output, "#123456");
}

TEST_F(X11PlatformTest, ClipboardManagerKeepsTheTextAfterExit) {
    const int manager = x11test::StartProgram({HUEVISTA_CLIPBOARD_MANAGER});
    ASSERT_GT(manager, 0);
    Display* other = probe_->display();
    const Atom managerSelection = XInternAtom(other, "CLIPBOARD_MANAGER", False);
    // The manager must own its selection before the platform goes, or there is nobody to hand the
    // text to.
    ASSERT_TRUE(WaitUntil([&] { return XGetSelectionOwner(other, managerSelection) != 0; }, pump_));
    ASSERT_TRUE(platform_->setClipboardText("#C0FFEE"));
    platform_.reset();
    // Runs without a pump, as the platform is gone: the answer can only come from the manager.
    const auto kept = RunProgram({"xclip", "-o", "-selection", "clipboard"}, nullptr);
    // Stopped before the checks, so it does not stay on as a clipboard owner for the tests that
    // follow.
    x11test::StopProgram(manager);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.output, "#C0FFEE");
}

// ---- hot key ----

class X11HotKeyTest : public X11PlatformTest {
  protected:
    // The keys another program would grab: Ctrl+Shift+P with some lock modifiers.
    int grabByOtherClient(unsigned int extraModifiers) {
        Display* other = probe_->display();
        const KeyCode p = XKeysymToKeycode(other, XK_p);
        return probe_->errorOf([&] {
            XGrabKey(other, p, ControlMask | ShiftMask | extraModifiers, probe_->root(), True,
                     GrabModeAsync, GrabModeAsync);
        });
    }
    void releaseByOtherClient(unsigned int extraModifiers) {
        Display* other = probe_->display();
        XUngrabKey(other, XKeysymToKeycode(other, XK_p), ControlMask | ShiftMask | extraModifiers,
                   probe_->root());
        XSync(other, False);
    }

    static constexpr HotKey kCtrlShiftP{kControl | kShift, U'P'};
};

TEST_F(X11HotKeyTest, RegisteredKeyIsHeldAndReported) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    ASSERT_TRUE(platform_->registerHotKey(panel, kCtrlShiftP));
    // X treats a key with and without CapsLock or NumLock as different grabs, so the platform has
    // to hold the variants as well. A failed attempt by the probe shows that it does.
    EXPECT_EQ(grabByOtherClient(0), BadAccess);
    EXPECT_EQ(grabByOtherClient(LockMask), BadAccess) << "CapsLock must not matter";
    EXPECT_EQ(grabByOtherClient(Mod2Mask), BadAccess) << "NumLock must not matter";

    // Pressed while the program's own window has the focus: still the hot key.
    platform_->activateWindow(panel);
    ASSERT_TRUE(waitForEvent(EventType::Activated, panel));
    ASSERT_EQ(run({"xdotool", "key", "--clearmodifiers", "ctrl+shift+p"}).status, 0);
    EXPECT_TRUE(waitForEvent(EventType::HotKey));
    EXPECT_EQ(lastEvent(EventType::HotKey).window, 0u);
    // Neither P nor the modifiers pressed with it may reach the focused window as ordinary keys.
    EXPECT_FALSE(received(EventType::KeyDown));

    platform_->unregisterHotKey(panel);
    // The probe can take the combination now, which shows that it was given up.
    EXPECT_EQ(grabByOtherClient(0), Success);
    releaseByOtherClient(0);
}

TEST_F(X11HotKeyTest, GrabFollowsTheKeyWhenTheKeyboardIsRemapped) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    ASSERT_TRUE(platform_->registerHotKey(panel, kCtrlShiftP));
    Display* other = probe_->display();
    // Read before the swap, as both the swap and its undoing address the keys by these codes.
    const std::string p = std::to_string(XKeysymToKeycode(other, XK_p));
    const std::string q = std::to_string(XKeysymToKeycode(other, XK_q));
    // P and Q swap keys: the grab must move to P's new key.
    ASSERT_EQ(
        run({"xmodmap", "-e", "keycode " + p + " = q Q", "-e", "keycode " + q + " = p P"}).status,
        0);
    ASSERT_TRUE(WaitUntil(
        [&] {
            Probe fresh;  // a new connection sees the new keyboard map
            return std::to_string(XKeysymToKeycode(fresh.display(), XK_p)) == q;
        },
        pump_));
    // Lets the platform take the notice of the changed map and move its grab before the key is
    // sent.
    pump();
    ASSERT_EQ(run({"xdotool", "key", "--clearmodifiers", "ctrl+shift+p"}).status, 0);
    const bool reported = waitForEvent(EventType::HotKey);
    // The keyboard is put back before the check, as the map belongs to the server and the later
    // tests type on it.
    run({"xmodmap", "-e", "keycode " + p + " = p P", "-e", "keycode " + q + " = q Q"});
    EXPECT_TRUE(reported);
}

TEST_F(X11HotKeyTest, KeyHeldElsewhereFailsWithNothingGrabbed) {
    const WindowHandle panel = createShown(WindowKind::AlwaysOnTop, kPanelBounds, 0xFF0000);
    // The other program holds only the NumLock variant: ours partly succeeds, then fails.
    ASSERT_EQ(grabByOtherClient(Mod2Mask), Success);
    EXPECT_FALSE(platform_->registerHotKey(panel, kCtrlShiftP));
    EXPECT_EQ(grabByOtherClient(0), Success) << "the partial grabs were undone";
    releaseByOtherClient(0);
    releaseByOtherClient(Mod2Mask);
    // With the rival grabs gone the same key can be registered, so the earlier failure left
    // nothing behind that stands in the way.
    EXPECT_TRUE(platform_->registerHotKey(panel, kCtrlShiftP));
}

// A key registered before any window is shown is grabbed once the first frame is up, so
// that the panel's mapping does not wait for it; one another program holds is then told
// taken, with none of its combinations kept. Registered again meanwhile, the latest key
// is the one grabbed.
TEST_F(X11HotKeyTest, AKeyRegisteredBeforeTheFirstWindowIsGrabbedOnceItIsPainted) {
    constexpr int kAfterTheFirstFrame = 1, kGiveUp = 2;
    for (const bool heldElsewhere : {false, true}) {
        SCOPED_TRACE(heldElsewhere ? "held by another program" : "free");
        std::string error;
        // Uses a platform of its own, created anew for both cases, since the delay concerns its
        // first window.
        const auto platform = CreateX11Platform(error);
        ASSERT_TRUE(platform) << error;
        if (heldElsewhere) {
            ASSERT_EQ(grabByOtherClient(0), Success);
        }
        WindowOptions options;
        options.kind = WindowKind::AlwaysOnTop;
        options.bounds = kPanelBounds;
        const WindowHandle window = platform->createWindow(options);
        // Replaced by the second request below. True means accepted for later here, not grabbed.
        EXPECT_TRUE(platform->registerHotKey(window, {kControl | kAlt, U'P'}));
        platform->showWindow(window);
        // Asked for again before the frame: the latest is the one grabbed.
        EXPECT_TRUE(platform->registerHotKey(window, kCtrlShiftP)) << "asked, not yet grabbed";
        // Tries the CapsLock variant, because in the second case the probe holds the plain
        // combination itself and could not learn anything from it.
        ASSERT_EQ(grabByOtherClient(LockMask), Success) << "nothing grabbed before the frame";
        releaseByOtherClient(LockMask);

        platform->setTimer(kGiveUp, 10000);
        Bitmap content = platform->createBitmap(kPanelBounds.size());
        bool exposed = false, taken = false;
        Event event;
        while (platform->waitEvent(event)) {
            if (event.type == EventType::Exposed && event.window == window && !exposed) {
                exposed = true;
                // The first frame; the grab is due after it. The short timer then bounds how long
                // HotKeyTaken may take to come.
                platform->present(window, content, content.bounds());
                platform->setTimer(kAfterTheFirstFrame, 300);
            }
            if (event.type == EventType::HotKeyTaken) {
                taken = true;
                EXPECT_EQ(event.window, window);
            }
            // HotKeyTaken ends the loop for a key held elsewhere, the short timer for a free one,
            // and the long timer if the window does not show.
            if (taken || event.type == EventType::Timer) break;
        }
        ASSERT_TRUE(exposed) << "the window never showed";
        EXPECT_EQ(taken, heldElsewhere);
        if (heldElsewhere) {
            releaseByOtherClient(0);
            // The plain combination is held by the probe, but the CapsLock variant was free for
            // the platform to take. That the probe gets it now shows that it was given back.
            EXPECT_EQ(grabByOtherClient(LockMask), Success) << "the partial grabs were undone";
            releaseByOtherClient(LockMask);
        } else {
            EXPECT_EQ(grabByOtherClient(0), BadAccess) << "the key is ours once the frame is up";
        }
        platform->destroyWindow(window);
    }
}

// ---- tray ----

class X11TrayTest : public X11PlatformTest {
  protected:
    static constexpr const char* kHint = "Huevista tray test";

    // A blue square with a white diagonal, at any size; remembers the sizes asked for.
    IconPainter icon() {
        // The painter refers to the fixture, so a platform that holds it must be gone before the
        // fixture is; TearDown resets the fixture's own.
        return [this](int size) {
            askedSizes_.push_back(size);
            Bitmap picture(size, size, 0x3366CC);
            for (int i = 0; i < size; ++i)
                picture.setPixel(i, i, 0xFFFFFF);
            return picture;
        };
    }
    std::vector<int> askedSizes_;

    Window trayHost() {
        Display* other = probe_->display();
        // The owner of this selection is the tray host of screen 0; the answer is 0 while no tray
        // runs.
        return XGetSelectionOwner(other, XInternAtom(other, "_NET_SYSTEM_TRAY_S0", False));
    }

    // Docked: embedded in a tray host's window and shown.
    bool docked(Window iconWindow) {
        // An icon window that has not been taken in is still a child of the root, so the parent
        // tells whether it was embedded. A window of 0 answers false without being looked up.
        return iconWindow && probe_->parent(iconWindow) != probe_->root() &&
               probe_->viewable(iconWindow);
    }
    // Our icon's window once it is docked; 0 when it did not dock in time.
    Window waitUntilDocked() {
        Window iconWindow = 0;
        const bool done = WaitUntil(
            [&] {
                // Looked up by name on each turn, as the window may not exist yet when the wait
                // begins.
                iconWindow = probe_->findByName(kHint);
                return docked(iconWindow);
            },
            pump_);
        return done ? iconWindow : 0;
    }
};

// The trayer a test started in place of the session's; stopped when the suite ends.
int restartedTrayer = 0;

class StopRestartedTrayer : public ::testing::Environment {
  public:
    // Runs once after the last test, so a replacement trayer serves the tests in between and does
    // not outlive the program.
    void TearDown() override { x11test::StopProgram(restartedTrayer); }
};

// Registered from a variable's initializer, so it happens before the tests run without touching
// main. GoogleTest takes ownership of the object.
const auto* const kStopRestartedTrayer =
    ::testing::AddGlobalTestEnvironment(new StopRestartedTrayer);

TEST_F(X11TrayTest, IconDocksAndReportsClicks) {
    ASSERT_TRUE(WaitUntil([&] { return trayHost() != 0; }, pump_)) << "run with --tray";
    ASSERT_TRUE(platform_->addTrayIcon(icon(), kHint));
    const Window iconWindow = waitUntilDocked();
    ASSERT_NE(iconWindow, 0u) << "the icon did not dock";
    bool inTrayer = false;
    // Climbs from the icon towards the root until a window of the class "trayer" is found. Windows
    // without a class are passed over, as the loop's step still moves on to the parent.
    for (Window up = probe_->parent(iconWindow); up && up != probe_->root() && !inTrayer;
         up = probe_->parent(up)) {
        XClassHint hint{};
        if (!XGetClassHint(probe_->display(), up, &hint)) continue;
        inTrayer = std::string(hint.res_class) == "trayer";
        // XGetClassHint allocates both strings, and the caller has to free them.
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    EXPECT_TRUE(inTrayer) << "embedded in the tray's panel";
    const Point at = probe_->rootPosition(iconWindow);
    const Size size = probe_->size(iconWindow);
    ASSERT_EQ(run({"xdotool", "mousemove", std::to_string(at.x + size.width / 2),
                   std::to_string(at.y + size.height / 2), "click", "1"})
                  .status,
              0);
    EXPECT_TRUE(waitForEvent(EventType::TrayClick));
    // The icon is drawn at the size the tray gave its window, not scaled from another
    // (at the shorter side of a slot that is not square), and covers the whole window.
    EXPECT_EQ(askedSizes_.back(), std::min(size.width, size.height));
    const Bitmap shot = capture(Rect::FromSize(at, size));
    // The corner off the diagonal is blue, while the middle and the far corner lie on the white
    // diagonal. Together they show that the picture is not shifted and reaches the window's edges.
    EXPECT_EQ(shot.pixel(size.width - 1, 0) & 0xFFFFFF, 0x3366CCu);
    EXPECT_EQ(shot.pixel(size.width / 2, size.height / 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(size.width - 1, size.height - 1) & 0xFFFFFF, 0xFFFFFFu);

    platform_->removeTrayIcon();
    EXPECT_TRUE(WaitUntil([&] { return probe_->findByName(kHint) == 0; }, pump_));
}

// Asked for before the first window shows, the icon docks once that window's first frame
// is up: the window's mapping does not wait on the tray. Asked for again meanwhile, the
// latest is the one docked.
TEST_F(X11TrayTest, AnIconAskedForBeforeTheFirstWindowDocksOnceItIsPainted) {
    ASSERT_TRUE(WaitUntil([&] { return trayHost() != 0; }, pump_)) << "run with --tray";
    WindowOptions options;
    options.kind = WindowKind::AlwaysOnTop;
    options.bounds = kPanelBounds;
    const WindowHandle panel = platform_->createWindow(options);
    created_.push_back(static_cast<long>(panel));
    // A different name from the second request, so the two icons can be told apart when looking
    // for their windows.
    EXPECT_TRUE(platform_->addTrayIcon(icon(), "Huevista tray test, first asked for"));
    platform_->showWindow(panel);
    // Asked for again before the frame: the latest is the one docked.
    EXPECT_TRUE(platform_->addTrayIcon(icon(), kHint));
    EXPECT_EQ(probe_->findByName(kHint), 0u) << "no icon window before the panel's frame";
    ASSERT_TRUE(waitForEvent(EventType::Exposed, panel));
    Bitmap content = platform_->createBitmap(kPanelBounds.size());
    // The first frame; only after it may the icon's window come into being.
    platform_->present(panel, content, content.bounds());
    EXPECT_NE(waitUntilDocked(), 0u);
    EXPECT_EQ(probe_->findByName("Huevista tray test, first asked for"), 0u);
}

TEST_F(X11TrayTest, IconDocksAgainWhenTheTrayRestarts) {
    const char* pid = std::getenv("HUEVISTA_TRAYER_PID");
    const char* command = std::getenv("HUEVISTA_TRAYER_COMMAND");
    if (!pid || !command) GTEST_SKIP() << "needs the session's trayer (x11-session.sh --tray)";
    ASSERT_TRUE(WaitUntil([&] { return trayHost() != 0; }, pump_));
    ASSERT_TRUE(platform_->addTrayIcon(icon(), kHint));
    const Window iconWindow = waitUntilDocked();
    ASSERT_NE(iconWindow, 0u) << "the icon did not dock";

    // Stops the trayer that runs now: the session's own the first time, or the one an earlier run
    // of this test started.
    x11test::StopProgram(restartedTrayer ? restartedTrayer : std::atoi(pid));
    // Cleared at once, so that the clean-up at the end does not act on the number of a process
    // already stopped.
    restartedTrayer = 0;
    ASSERT_TRUE(WaitUntil([&] { return trayHost() == 0; }, pump_));
    // Back on the root: it must not show up as a stray window.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return probe_->parent(iconWindow) == probe_->root() && !probe_->viewable(iconWindow);
        },
        pump_));

    // A second program asks while there is no tray, and still gets its icon later.
    std::string error;
    const auto late = CreateX11Platform(error);
    ASSERT_TRUE(late);
    // It shows no window: the icon is docked, or waits for a tray, at its first look at
    // its events.
    late->addTrayIcon(icon(), "Huevista late icon");
    // The command is split at spaces and started without a shell, so an argument that contains a
    // space cannot be given.
    restartedTrayer = x11test::StartProgram(Split(command, ' '));
    ASSERT_GT(restartedTrayer, 0);
    // Both platforms have connections of their own and each must be pumped to dock its icon.
    const x11test::Pump both = [&] {
        pump();
        Event event;
        while (late->pollEvent(event)) {
        }
    };
    EXPECT_TRUE(WaitUntil([&] { return docked(probe_->findByName(kHint)); }, both, 10s));
    EXPECT_TRUE(
        WaitUntil([&] { return docked(probe_->findByName("Huevista late icon")); }, both, 10s));
}

// A tray host starting with the program can be found by its selection before its
// announcement reaches us: asked once, it must not be asked again, or it embeds the icon
// twice and drops it.
TEST_F(X11TrayTest, AHostFoundBeforeItsAnnouncementIsAskedOnce) {
    ASSERT_TRUE(WaitUntil([&] { return trayHost() != 0; }, pump_)) << "run with --tray";
    // Asked for with no window shown, the icon docks at the first look at the events;
    // the announcement is waiting among them by then.
    ASSERT_TRUE(platform_->addTrayIcon(icon(), kHint));
    Display* other = probe_->display();
    // The message a new tray host sends to the root: the time, the selection it took and its
    // window. Here it names the host that is already running.
    XEvent announcement{};
    announcement.xclient.type = ClientMessage;
    announcement.xclient.window = probe_->root();
    announcement.xclient.message_type = XInternAtom(other, "MANAGER", False);
    announcement.xclient.format = 32;
    announcement.xclient.data.l[0] = CurrentTime;
    announcement.xclient.data.l[1] =
        static_cast<long>(XInternAtom(other, "_NET_SYSTEM_TRAY_S0", False));
    announcement.xclient.data.l[2] = static_cast<long>(trayHost());
    XSendEvent(other, probe_->root(), False, StructureNotifyMask, &announcement);
    // The announcement has reached the server before the platform is pumped, so it waits in the
    // queue when the host is looked up by its selection.
    XSync(other, False);

    const Window iconWindow = waitUntilDocked();
    ASSERT_NE(iconWindow, 0u) << "the icon did not dock";
    // A second request would take it out of the tray again within a few of the host's
    // turns; it stays.
    WaitUntil([] { return false; }, pump_, 500ms);
    EXPECT_TRUE(docked(iconWindow));
    EXPECT_EQ(probe_->findByName(kHint), iconWindow) << "the same window, not a new one";
}

// ---- links ----

class X11LinkTest : public X11PlatformTest {
  protected:
    void SetUp() override {
        // The base set-up makes the platform first; the changed PATH is in place before openLink
        // is called.
        X11PlatformTest::SetUp();
        // A stand-in xdg-open that records its arguments and fails for "refuse" links.
        char folder[] = "/tmp/huevista-xdg-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs a writable array and not a
        // literal.
        ASSERT_TRUE(mkdtemp(folder));
        folder_ = folder;
        log_ = folder_ + "/opened";
        const std::string script = folder_ + "/xdg-open";
        // printf repeats its format for each argument, so a call with one argument x is logged as
        // "1|x|". The leading count shows if a link was split or options were added. Exit status 4
        // lets a test see how a failing handler is reported.
        const std::string body = "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" + log_ +
                                 "'\ncase \"$1\" in *refuse*) exit 4;; esac\n";
        std::FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(file);
        std::fputs(body.c_str(), file);
        std::fclose(file);
        chmod(script.c_str(), 0755);
        savedPath_ = std::getenv("PATH");
        // The folder goes to the front, so this xdg-open is found before one installed on the
        // system.
        setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        // PATH is restored before the folder it names is removed. The two files go before the
        // folder, since rmdir takes only empty ones.
        setenv("PATH", savedPath_.c_str(), 1);
        std::remove((folder_ + "/xdg-open").c_str());
        std::remove(log_.c_str());
        rmdir(folder_.c_str());
        X11PlatformTest::TearDown();
    }
    // Gives an empty text when the log does not exist, which is how a link that was not handed on
    // appears.
    std::string opened() {
        std::string text;
        if (std::FILE* file = std::fopen(log_.c_str(), "rb")) {
            char buffer[1024];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
                text.append(buffer, got);
            std::fclose(file);
        }
        return text;
    }

    std::string folder_;
    std::string log_;
    std::string savedPath_;
};

// Handing on and succeeding are separate: the "refuse" link reaches the script, but its exit
// status makes openLink report false.
struct LinkCase {
    const char* url;
    bool opens;    // handed to xdg-open
    bool success;  // what openLink reports
};

TEST_F(X11LinkTest, OnlyWebAndMailLinksAreHandedOn) {
    // The scheme is matched whatever its case, and the link is passed on as written. A leading
    // dash is turned down; a program could take such text for an option. So is a bare scheme with
    // nothing after it.
    const LinkCase cases[] = {
        {"https://example.com/huevista?a=1&b=2", true, true},
        {"http://example.com", true, true},
        {"HTTPS://EXAMPLE.COM", true, true},
        {"mailto:someone@example.com", true, true},
        {"MailTo:someone@example.com", true, true},
        {"https://example.com/refuse", true, false},
        {"file:///etc/passwd", false, false},
        {"javascript:x", false, false},
        {"-https://example.com", false, false},
        {"https:", false, false},
        {"", false, false},
    };
    for (const LinkCase& c : cases) {
        // The script appends to the log, so it is removed to leave just this case's call.
        std::remove(log_.c_str());
        EXPECT_EQ(platform_->openLink(c.url), c.success) << c.url;
        EXPECT_EQ(opened(), c.opens ? "1|" + std::string(c.url) + "|" : "") << c.url;
    }
}

}  // namespace
}  // namespace huevista
