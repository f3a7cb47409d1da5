// The platform's promises, checked alike on every backend through the Platform interface
// alone: captures read what the windows show and nothing of hidden ones, and stop at the
// screen's edges; the overlay's stacking; Moved events; the clipboard; hot keys another
// program holds. The factories (one a test program) say how each system is started.

#include "platform_contract.h"

#include <algorithm>
#include <thread>

namespace huevista::contract {

using namespace std::chrono_literals;

// The backend comes first because it makes the platform. A platform that cannot start fails the
// assertion with the backend's own reason; GoogleTest then leaves out the test body but still runs
// TearDown, which therefore has to cope with a null platform_.
void PlatformContract::SetUp() {
    backend_ = GetParam().make();
    std::string error;
    platform_ = backend_->create(error);
    ASSERT_NE(platform_, nullptr) << error;
}

// The order matters: windows are destroyed while the platform still lives, the platform goes next,
// and only then does the backend get the handles in finished(). created_ holds every window show()
// made, so tests need not destroy their own.
void PlatformContract::TearDown() {
    if (platform_)
        for (const WindowHandle window : created_)
            platform_->destroyWindow(window);
    platform_.reset();
    if (backend_) backend_->finished(created_);
}

// Returns after one pump, without waiting for the window to reach the screen, so a test that
// depends on seeing it follows with waitUntil and shows(). The colour goes through paint(), which
// makes every later pump present it again.
WindowHandle PlatformContract::show(WindowKind kind, const Rect& bounds, Pixel colour) {
    WindowOptions options;
    options.kind = kind;
    options.bounds = bounds;
    options.title = "Huevista contract " + std::to_string(created_.size() + 1);
    options.inTaskbar = kind == WindowKind::Normal;
    const WindowHandle window = platform_->createWindow(options);
    EXPECT_NE(window, 0u);
    created_.push_back(window);
    paint(window, Bitmap(bounds.width(), bounds.height(), colour));
    platform_->showWindow(window);
    pump();
    return window;
}

// The content is copied into a bitmap the platform itself creates, and that copy stays in content_
// under the window's handle. Painting again replaces it, so pump() repeats the latest content.
void PlatformContract::paint(WindowHandle window, Bitmap content) {
    Bitmap& kept = content_[window];
    kept = platform_->createBitmap(content.size());
    kept.copyFrom(content, {0, 0});
    platform_->present(window, kept, kept.bounds());
}

// Events are appended to events_ and stay there until a test clears them. Hiding a window does not
// take it out of content_, so hidden windows are presented here too; a test that wants no repeats
// erases the entry itself.
void PlatformContract::pump() {
    Event event;
    while (platform_->pollEvent(event))
        events_.push_back(event);
    for (const auto& [window, content] : content_)
        platform_->present(window, content, content.bounds());
}

bool PlatformContract::waitUntil(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
    // The condition is checked after a pump and before the clock, so it is tried at least once
    // even with a timeout of zero, and one that comes true in the last round still counts.
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(10ms);
    }
}

void PlatformContract::linger(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        pump();
        std::this_thread::sleep_for(10ms);
    }
}

// A failed capture or one of another size counts as no match, so callers can poll this while a
// window is still appearing. The mask drops the top byte: 0xFFFF0000 and 0x00FF0000 differ by
// 0xFF000000, which masks to 0, and match.
bool PlatformContract::shows(const Rect& area, const Bitmap& expected) {
    Bitmap seen;
    if (!platform_->captureScreen(area, seen) || seen.size() != expected.size()) return false;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (((seen.pixel(x, y) ^ expected.pixel(x, y)) & 0xFFFFFF) != 0) return false;
    return true;
}

bool PlatformContract::shows(const Rect& area, Pixel colour) {
    return shows(area, Bitmap(area.width(), area.height(), colour));
}

namespace {

constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kBlue = 0x0000FF;
constexpr Pixel kGreen = 0x00FF00;
// Left and top, then width and height: x from 300 up to 460 and y from 120 up to 320, right and
// bottom excluded.
constexpr Rect kPanel = Rect::FromSize({300, 120}, {160, 200});

// Every pixel differs from its neighbours.
Bitmap Pattern(Size size) {
    Bitmap pattern(size.width, size.height);
    // Red steps by 5 a column and green by 3 a row, both modulo 256. As 5 and 3 are odd, neither
    // repeats within 256 steps, so a shifted copy of the panel cannot match. Pixel (60, 100) gets
    // 300 % 256 = 44 in red and green and 160 in blue: 0x2C2CA0.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pattern.setPixel(
                x, y,
                static_cast<Pixel>((x * 5 % 256) << 16 | (y * 3 % 256) << 8 | ((x + y) % 256)));
    return pattern;
}

// The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
// returns a value. After a failure the caller still gets a bitmap and goes on.
Bitmap Capture(Platform& platform, const Rect& area) {
    Bitmap shot;
    EXPECT_TRUE(platform.captureScreen(area, shot));
    return shot;
}

// ---- presenting and capturing ----

TEST_P(PlatformContract, ACaptureReadsWhatWasPresentedADirtyRectangleAtATime) {
    const WindowHandle window = show(WindowKind::AlwaysOnTop, kPanel, 0);
    Bitmap content = Pattern(kPanel.size());
    paint(window, content.clone());
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, content); }));

    // Only the dirty rectangle reaches the screen.
    const Bitmap before = content.clone();
    // 20 pixels wide and 25 high. The content turns green all over but the expected picture only
    // inside this rectangle, so a backend that copies more than it was asked to shows green
    // outside it and fails.
    const Rect dirty{10, 20, 30, 45};
    for (int y = 0; y < content.height(); ++y)
        for (int x = 0; x < content.width(); ++x)
            content.setPixel(x, y, kGreen);
    Bitmap expected = before.clone();
    for (int y = dirty.top; y < dirty.bottom; ++y)
        for (int x = dirty.left; x < dirty.right; ++x)
            expected.setPixel(x, y, kGreen);
    // The kept copy is still the pattern, and the next pump would paint it over the green
    // rectangle. The present below is therefore made just once, which is why the window had to be
    // seen on the screen beforehand.
    content_.erase(window);  // no full presents from here on
    platform_->present(window, content, dirty);
    EXPECT_TRUE(waitUntil([&] { return shows(kPanel, expected); }));
}

TEST_P(PlatformContract, AHiddenWindowIsAbsentFromCaptures) {
    if (const std::string reason = backend_->hiddenWindowStaysShown(); !reason.empty())
        GTEST_SKIP() << reason;
    const Bitmap desktop = Capture(*platform_, kPanel);
    ASSERT_FALSE(shows(kPanel, kRed)) << "the desktop must differ from the window";
    const WindowHandle window = show(WindowKind::AlwaysOnTop, kPanel, kRed);
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, kRed); }));
    platform_->hideWindow(window);
    EXPECT_TRUE(waitUntil([&] { return shows(kPanel, desktop); }));
}

// The program captures the whole virtual screen; an area reaching past it gives what lies
// on the screen, and an area with nothing of the screen in it fails, leaving the target
// empty.
TEST_P(PlatformContract, ACaptureOfTheVirtualScreenHasItsSize) {
    const Rect screen = platform_->virtualScreen();
    EXPECT_EQ(Capture(*platform_, screen).size(), screen.size());
}

TEST_P(PlatformContract, ACaptureStopsAtTheScreensEdges) {
    if (const std::string reason = backend_->captureNotClamped(); !reason.empty())
        GTEST_SKIP() << reason;
    const Rect screen = platform_->virtualScreen();
    const Rect corner{screen.right - 60, screen.bottom - 40, screen.right, screen.bottom};
    show(WindowKind::AlwaysOnTop, corner, kRed);
    ASSERT_TRUE(waitUntil([&] { return shows(corner, kRed); }));
    // The corner is 60 by 40 pixels and this area 160 by 110 from the same top left, so the
    // capture must come back cut to 60 by 40, with the window's colour throughout.
    const Rect past{corner.left, corner.top, corner.right + 100, corner.bottom + 70};
    Bitmap shot;
    ASSERT_TRUE(platform_->captureScreen(past, shot));
    ASSERT_EQ(shot.size(), corner.size());
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, kRed) << x << "," << y;
}

TEST_P(PlatformContract, ACaptureWithNothingOfTheScreenInItFails) {
    const Rect screen = platform_->virtualScreen();
    // Right and bottom edges are exclusive, so the areas to the right, left and above touch the
    // screen without sharing a pixel: on a screen from 0 to 1280, the right one starts at column
    // 1280, one past the last. The empty one lies at the screen's corner but has no size.
    const struct {
        const char* where;
        Rect area;
    } cases[] = {
        {"right", Rect::FromSize({screen.right, screen.top}, {50, 40})},
        {"below", Rect::FromSize({screen.left, screen.bottom + 10}, {50, 40})},
        {"left", Rect::FromSize({screen.left - 50, screen.top}, {50, 40})},
        {"above", Rect::FromSize({screen.left, screen.top - 40}, {50, 40})},
        {"empty", Rect::FromSize(screen.topLeft(), {0, 0})},
    };
    for (const auto& [where, area] : cases) {
        // Starts with content, so finding it empty afterwards shows that the failing call cleared
        // it.
        Bitmap shot(8, 8, kRed);
        EXPECT_FALSE(platform_->captureScreen(area, shot)) << where;
        EXPECT_TRUE(shot.empty()) << where << ": the target keeps " << shot.width() << "x"
                                  << shot.height();
    }
}

// ---- the overlay ----

// Shown, the overlay may come above everything: only placeOverlayBelow keeps the panel
// on top of it, so a pick must always ask for it.
TEST_P(PlatformContract, AnOverlayNotPlacedCoversThePanel) {
    if (const std::string reason = backend_->overlayNeverCovers(); !reason.empty())
        GTEST_SKIP() << reason;
    const Rect screen = platform_->virtualScreen();
    show(WindowKind::AlwaysOnTop, kPanel, kRed);
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, kRed); }));
    show(WindowKind::Overlay, screen, kBlue);
    EXPECT_TRUE(waitUntil([&] { return shows(kPanel, kBlue); }));
}

// In a pick's order: the panel steps aside, the overlay comes, the panel comes back above
// it and is activated, the overlay is placed below it.
TEST_P(PlatformContract, AnOverlayPlacedBelowThePanelStaysThere) {
    if (const std::string reason = backend_->overlayRaisedByWindowManager(); !reason.empty())
        GTEST_SKIP() << reason;
    const Rect screen = platform_->virtualScreen();
    const Rect corner = Rect::FromSize(screen.topLeft(), {100, 60});
    const WindowHandle panel = show(WindowKind::AlwaysOnTop, kPanel, kRed);
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, kRed); }));
    platform_->hideWindow(panel);
    const WindowHandle overlay = show(WindowKind::Overlay, screen, kBlue);
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, kBlue); }));
    platform_->showWindow(panel);
    platform_->activateWindow(panel);
    platform_->placeOverlayBelow(overlay, panel);
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, kRed); })) << "placed";
    EXPECT_TRUE(shows(corner, kBlue));

    // A click activates the overlay: it stays below.
    platform_->activateWindow(overlay);
    linger();
    EXPECT_TRUE(shows(kPanel, kRed)) << "activated";

    // Hidden and shown again: the place is kept.
    if (const std::string reason = backend_->hiddenWindowStaysShown(); !reason.empty())
        GTEST_SKIP() << reason;
    platform_->hideWindow(overlay);
    ASSERT_TRUE(waitUntil([&] { return !shows(corner, kBlue); }));
    platform_->showWindow(overlay);
    ASSERT_TRUE(waitUntil([&] { return shows(corner, kBlue); }));
    linger();
    EXPECT_TRUE(shows(kPanel, kRed)) << "shown again";
}

// ---- moves ----

TEST_P(PlatformContract, AMoveByTheProgramIsReportedOnce) {
    const WindowHandle window = show(WindowKind::AlwaysOnTop, kPanel, kRed);
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, kRed); }));
    // Lets the events of the first showing arrive so that they can be cleared before the move. The
    // linger further down serves the opposite end: it gives a second report of the same move time
    // to come in before the count.
    linger();
    events_.clear();
    const Point to{kPanel.left + 37, kPanel.top + 21};
    platform_->moveWindow(window, to);
    // A window manager's late word on the first place may come too; the move itself is
    // reported once.
    const auto movesThere = [&] {
        return std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
            return e.type == EventType::Moved && e.window == window && e.position == to;
        });
    };
    ASSERT_TRUE(waitUntil([&] { return movesThere() > 0; }));
    linger();
    EXPECT_EQ(movesThere(), 1);
    EXPECT_EQ(platform_->windowPosition(window), to);
    EXPECT_TRUE(waitUntil([&] { return shows(Rect::FromSize(to, kPanel.size()), kRed); }));
}

// ---- clipboard and hot key ----

// The program copies on the user's click or key.
TEST_P(PlatformContract, OtherProgramsReadTheClipboardAsSet) {
    const WindowHandle window = show(WindowKind::AlwaysOnTop, kPanel, kRed);
    ASSERT_TRUE(waitUntil([&] { return shows(kPanel, kRed); }));
    // A backend that made no click returns false, and then no MouseUp is awaited. Where there was
    // one, the copy waits until the window has received it.
    if (backend_->click(*platform_, {kPanel.left + 20, kPanel.top + 20}, [this] { pump(); })) {
        ASSERT_TRUE(waitUntil([&] {
            return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
                return e.type == EventType::MouseUp && e.window == window;
            });
        })) << "the click reached the window";
    }
    // The first three texts are plain ASCII, the fourth stays within Latin-1 and the last goes
    // beyond it, so a conversion through a narrower character set shows up. A clipboard that could
    // not be read gives an empty optional, which equals none of them.
    for (const char* text : {"#1A2B3C", "$00C0FFEE", "hsl(210, 50%, 40%)", "Gr\u00FCn 90\u00B0",
                             "\u0416 \u2192 \u2713 \u8272"}) {
        ASSERT_TRUE(platform_->setClipboardText(text)) << text;
        EXPECT_EQ(backend_->clipboardText(*platform_, [this] { pump(); }), text);
    }
}

TEST_P(PlatformContract, AHotKeyAnotherProgramHoldsIsRefused) {
    const HotKey key{kControl | kShift, U'P'};
    const WindowHandle window = show(WindowKind::AlwaysOnTop, kPanel, kRed);
    if (platform_->hotKeyReach() == HotKeyReach::CommandOnly) {
        EXPECT_FALSE(platform_->registerHotKey(window, key));
        GTEST_SKIP() << "the desktop offers programs no keys: the user binds one to the command";
    }
    ASSERT_TRUE(platform_->registerHotKey(window, key));
    // The program's own hold must end before the backend can take the key in another program's
    // place. The last registration then shows that the refused attempt left nothing behind that
    // blocks the key.
    platform_->unregisterHotKey(window);
    ASSERT_TRUE(backend_->holdHotKeyElsewhere(*platform_, key))
        << "once let go, another program can take it";
    EXPECT_FALSE(platform_->registerHotKey(window, key));
    backend_->releaseHotKeyElsewhere(*platform_, key);
    EXPECT_TRUE(platform_->registerHotKey(window, key)) << "nothing was left held";
    platform_->unregisterHotKey(window);
}

}  // namespace
}  // namespace huevista::contract
