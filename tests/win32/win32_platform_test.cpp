// The Win32 backend against a real user32 and gdi32 (Wine's, on a private X display):
// window styles and stacking (tool tips too), messages turned into events, timers, dpi
// changes, present and capture, the clipboard, hot keys, the tray icon's picture, links
// refused before the shell.

#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_dib.h"
#include "platform/win32/win32_tray.h"

namespace huevista {
namespace {

class Win32PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        platform = CreateWin32Platform(error);
        ASSERT_NE(platform, nullptr) << error;
    }

    // A window with a title of its own, so that FindWindowW finds it, painted once as a
    // form paints before it shows: that makes its HWND.
    WindowHandle makeWindow(WindowKind kind, Rect bounds, bool inTaskbar = true) {
        const WindowHandle window = createWindow(kind, bounds, inTaskbar);
        const Bitmap blank(bounds.width(), bounds.height());
        platform->present(window, blank, blank.bounds());
        hwnds[window] = madeWindow(window);
        EXPECT_NE(hwnds[window], nullptr);
        return window;
    }
    WindowHandle createWindow(WindowKind kind, Rect bounds, bool inTaskbar = true) {
        const std::string title = "huevista-test-" + std::to_string(++count);
        const WindowHandle window = platform->createWindow(
            {.kind = kind, .bounds = bounds, .title = title, .inTaskbar = inTaskbar});
        EXPECT_NE(window, 0u);
        titles[window] = title;
        return window;
    }
    // The window's HWND; null while it is not made.
    HWND madeWindow(WindowHandle window) {
        return FindWindowW(L"HuevistaForm", win32::Widen(titles[window]).c_str());
    }

    // Everything the platform says now, in order.
    std::vector<Event> drain() {
        std::vector<Event> events;
        Event event;
        while (platform->pollEvent(event))
            events.push_back(event);
        return events;
    }

    // Handles events for a while: presents again on Expose, as a form does.
    void pump(int milliseconds, WindowHandle window = 0, const Bitmap* content = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            for (const Event& event : drain())
                if (content && event.type == EventType::Exposed && event.window == window)
                    platform->present(window, *content, content->bounds());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::unique_ptr<Platform> platform;
    std::map<WindowHandle, HWND> hwnds;
    std::map<WindowHandle, std::string> titles;
    int count = 0;
};

LONG_PTR ExtendedStyle(HWND hwnd) {
    return GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
}

TEST_F(Win32PlatformTest, WindowsAreBorderlessPopupsWithTheirKindsStyles) {
    const struct {
        WindowKind kind;
        bool inTaskbar;
        bool topmost;
        bool toolWindow;
    } cases[] = {
        {WindowKind::AlwaysOnTop, true, true, false},
        {WindowKind::Normal, true, false, false},
        {WindowKind::Overlay, false, false, true},
    };
    for (const auto& c : cases) {
        const WindowHandle window = makeWindow(c.kind, {50, 60, 250, 160}, c.inTaskbar);
        HWND hwnd = hwnds[window];
        EXPECT_NE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_POPUP, 0);
        EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
        EXPECT_EQ((ExtendedStyle(hwnd) & WS_EX_TOPMOST) != 0, c.topmost);
        EXPECT_EQ((ExtendedStyle(hwnd) & WS_EX_TOOLWINDOW) != 0, c.toolWindow);
        RECT client{};
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 100);
        EXPECT_EQ(platform->windowPosition(window), (Point{50, 60}));
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(60, 70)), HTCLIENT);
    }
}

// A window is made when it is first shown: moved and resized before, it comes up at the
// bounds the program last gave it, with the dpi the program was told; hidden before, it
// is not made for that.
TEST_F(Win32PlatformTest, AWindowIsMadeWhenFirstShownAtItsLatestBounds) {
    const WindowHandle window = createWindow(WindowKind::AlwaysOnTop, {10, 10, 110, 60});
    const int dpi = platform->windowDpi(window);
    platform->hideWindow(window);
    platform->moveWindow(window, {40, 70});
    platform->resizeWindow(window, {172, 434});
    EXPECT_EQ(madeWindow(window), nullptr) << "made before it was needed";
    EXPECT_EQ(platform->windowPosition(window), (Point{40, 70}));

    platform->showWindow(window);
    HWND hwnd = madeWindow(window);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_NE(ExtendedStyle(hwnd) & WS_EX_TOPMOST, 0);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 172);
    EXPECT_EQ(client.bottom, 434);
    EXPECT_EQ(platform->windowPosition(window), (Point{40, 70}));
    EXPECT_EQ(platform->windowDpi(window), dpi);
}

TEST_F(Win32PlatformTest, MovesAndResizesTheClientArea) {
    const WindowHandle window = makeWindow(WindowKind::Normal, {10, 10, 110, 60});
    drain();
    platform->moveWindow(window, {-20, 300});
    platform->resizeWindow(window, {30, 40});
    EXPECT_EQ(platform->windowPosition(window), (Point{-20, 300}));
    RECT client{};
    GetClientRect(hwnds[window], &client);
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 40);
    bool moved = false;
    for (const Event& event : drain())
        moved = moved || (event.type == EventType::Moved && event.position == Point{-20, 300});
    EXPECT_TRUE(moved);
}

struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    EventType type;
    Point position;
    MouseButton button;
    Key key;
    char32_t character;
};

LPARAM At(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

TEST_F(Win32PlatformTest, MessagesBecomeEvents) {
    const MessageCase cases[] = {
        {"move", WM_MOUSEMOVE, 0, At(15, 25), EventType::MouseMove, {15, 25}},
        {"move left of the window", WM_MOUSEMOVE, 0, At(-5, 7), EventType::MouseMove, {-5, 7}},
        {"left press",
         WM_LBUTTONDOWN,
         MK_LBUTTON,
         At(10, 20),
         EventType::MouseDown,
         {10, 20},
         MouseButton::Left},
        {"left release",
         WM_LBUTTONUP,
         0,
         At(11, 21),
         EventType::MouseUp,
         {11, 21},
         MouseButton::Left},
        {"right press",
         WM_RBUTTONDOWN,
         MK_RBUTTON,
         At(1, 2),
         EventType::MouseDown,
         {1, 2},
         MouseButton::Right},
        {"right release",
         WM_RBUTTONUP,
         0,
         At(1, 2),
         EventType::MouseUp,
         {1, 2},
         MouseButton::Right},
        {"middle press",
         WM_MBUTTONDOWN,
         MK_MBUTTON,
         At(3, 4),
         EventType::MouseDown,
         {3, 4},
         MouseButton::Middle},
        {"letter",
         WM_KEYDOWN,
         'P',
         0,
         EventType::KeyDown,
         {},
         MouseButton::NoButton,
         Key::Character,
         U'p'},
        {"digit",
         WM_KEYDOWN,
         '7',
         0,
         EventType::KeyDown,
         {},
         MouseButton::NoButton,
         Key::Character,
         U'7'},
        {"Alt+letter",
         WM_SYSKEYDOWN,
         'P',
         0,
         EventType::KeyDown,
         {},
         MouseButton::NoButton,
         Key::Character,
         U'p'},
        {"Enter",
         WM_KEYDOWN,
         VK_RETURN,
         0,
         EventType::KeyDown,
         {},
         MouseButton::NoButton,
         Key::Enter},
        {"Esc",
         WM_KEYDOWN,
         VK_ESCAPE,
         0,
         EventType::KeyDown,
         {},
         MouseButton::NoButton,
         Key::Escape},
        {"Tab", WM_KEYDOWN, VK_TAB, 0, EventType::KeyDown, {}, MouseButton::NoButton, Key::Tab},
        {"Space",
         WM_KEYDOWN,
         VK_SPACE,
         0,
         EventType::KeyDown,
         {},
         MouseButton::NoButton,
         Key::Space},
        {"Page Up",
         WM_KEYDOWN,
         VK_PRIOR,
         0,
         EventType::KeyDown,
         {},
         MouseButton::NoButton,
         Key::PageUp},
        {"End", WM_KEYDOWN, VK_END, 0, EventType::KeyDown, {}, MouseButton::NoButton, Key::End},
        {"Left", WM_KEYDOWN, VK_LEFT, 0, EventType::KeyDown, {}, MouseButton::NoButton, Key::Left},
        {"activated", WM_ACTIVATE, WA_ACTIVE, 0, EventType::Activated},
        {"deactivated", WM_ACTIVATE, WA_INACTIVE, 0, EventType::Deactivated},
        {"close", WM_CLOSE, 0, 0, EventType::CloseRequested},
        {"minimised", WM_SIZE, SIZE_MINIMIZED, 0, EventType::Minimized},
        {"hot key", WM_HOTKEY, 1, 0, EventType::HotKey},
        {"left", WM_MOUSELEAVE, 0, 0, EventType::MouseLeave},
    };
    const WindowHandle window = makeWindow(WindowKind::Normal, {100, 120, 300, 320});
    HWND hwnd = hwnds[window];
    drain();
    for (const MessageCase& c : cases) {
        SendMessageW(hwnd, c.message, c.wParam, c.lParam);
        const std::vector<Event> events = drain();
        ASSERT_EQ(events.size(), 1u) << c.name;
        const Event& event = events.front();
        EXPECT_EQ(event.type, c.type) << c.name;
        EXPECT_EQ(event.window, window) << c.name;
        if (c.type == EventType::MouseMove || c.type == EventType::MouseDown ||
            c.type == EventType::MouseUp) {
            EXPECT_EQ(event.position, c.position) << c.name;
            EXPECT_EQ(event.screenPosition, (Point{100 + c.position.x, 120 + c.position.y}))
                << c.name;
            EXPECT_EQ(event.button, c.button) << c.name;
        }
        if (c.type == EventType::KeyDown) {
            EXPECT_EQ(event.key, c.key) << c.name;
            EXPECT_EQ(event.character, c.character) << c.name;
        }
    }
    EXPECT_TRUE(IsWindow(hwnd)) << "a close request leaves the window to the program";
}

TEST_F(Win32PlatformTest, ANewWindowHasTheSystemDpi) {
    const WindowHandle window = makeWindow(WindowKind::AlwaysOnTop, {40, 40, 140, 90});
    EXPECT_GE(platform->dpi(), 96);
    EXPECT_EQ(platform->windowDpi(window), platform->dpi());
    EXPECT_EQ(platform->windowDpi(0), platform->dpi()) << "no window: the system's";
}

Size ClientSize(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {static_cast<int>(client.right), static_cast<int>(client.bottom)};
}

// Windows suggests a rectangle with the new dpi: the window takes it at once, even in a
// move loop where the program reads no events, and the program hears the dpi and the
// top-left once. Its own size at the new dpi may be a pixel off the suggestion; asking
// for it and for the suggested top-left must not set off another change.
TEST_F(Win32PlatformTest, ADpiChangeTakesTheSuggestedRectangleAndIsReportedOnce) {
    const struct {
        const char* name;
        WORD dpi;
        RECT suggested;
        Size programSize;  // what the form then asks for
    } cases[] = {
        {"to 150 %", 144, {300, 200, 558, 851}, {258, 651}},
        {"to 125 %, a pixel off", 120, {310, 210, 525, 752}, {215, 543}},
        {"back to 100 % on a monitor left of the primary", 96, {-400, 50, -228, 484}, {172, 434}},
    };
    const WindowHandle window = makeWindow(WindowKind::AlwaysOnTop, {380, 173, 552, 607});
    HWND hwnd = hwnds[window];
    drain();
    for (const auto& c : cases) {
        const Point topLeft{static_cast<int>(c.suggested.left), static_cast<int>(c.suggested.top)};
        RECT suggested = c.suggested;
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(platform->windowPosition(window), topLeft) << c.name;
        EXPECT_EQ(ClientSize(hwnd), (Size{static_cast<int>(c.suggested.right - c.suggested.left),
                                          static_cast<int>(c.suggested.bottom - c.suggested.top)}))
            << c.name;
        int reported = 0;
        for (const Event& event : drain()) {
            if (event.type != EventType::DpiChanged) continue;
            ++reported;
            EXPECT_EQ(event.window, window) << c.name;
            EXPECT_EQ(event.dpi, c.dpi) << c.name;
            EXPECT_EQ(event.position, topLeft) << c.name;
        }
        EXPECT_EQ(reported, 1) << c.name;

        // What the form does next.
        platform->resizeWindow(window, c.programSize);
        if (platform->windowPosition(window) != topLeft) platform->moveWindow(window, topLeft);
        EXPECT_EQ(ClientSize(hwnd), c.programSize) << c.name;
        EXPECT_EQ(platform->windowPosition(window), topLeft) << c.name;
        for (const Event& event : drain())
            EXPECT_NE(event.type, EventType::DpiChanged) << c.name << ": reported again";
    }
}

// The hidden window hears the tray icon and the broadcasts; what the program needs of
// them comes out as window-less events.
TEST_F(Win32PlatformTest, TheHiddenWindowsMessagesBecomeEvents) {
    HWND hidden = FindWindowW(L"HuevistaMessages", nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    drain();
    const struct {
        const char* name;
        UINT message;
        LPARAM lParam;
        bool reported;
        EventType type;
    } cases[] = {
        {"tray icon clicked", WM_APP + 1, WM_LBUTTONUP, true, EventType::TrayClick},
        {"tray icon pressed", WM_APP + 1, WM_LBUTTONDOWN, false},
        {"pointer over the tray icon", WM_APP + 1, WM_MOUSEMOVE, false},
        {"screen changed", WM_DISPLAYCHANGE, MAKELPARAM(1024, 768), true,
         EventType::DisplayChanged},
        {"taskbar restarted", RegisterWindowMessageW(L"TaskbarCreated"), 0, false},
    };
    for (const auto& c : cases) {
        SendMessageW(hidden, c.message, 0, c.lParam);
        const std::vector<Event> events = drain();
        ASSERT_EQ(events.size(), c.reported ? 1u : 0u) << c.name;
        if (!c.reported) continue;
        EXPECT_EQ(events[0].type, c.type) << c.name;
        EXPECT_EQ(events[0].window, 0u) << c.name;
    }
}

// The shell sends the tray icon's clicks from its own thread, and Windows sends its
// broadcasts: such messages are handled inside the wait for messages, and what their
// handlers report must end the wait rather than sit until the next posted message.
TEST_F(Win32PlatformTest, AnEventFromAMessageSentByAnotherThreadEndsTheWait) {
    HWND hidden = FindWindowW(L"HuevistaMessages", nullptr);
    ASSERT_NE(hidden, nullptr);
    drain();
    std::atomic<bool> waitEnded{false};
    std::atomic<bool> rescued{false};
    std::thread shell([&] {
        SendNotifyMessageW(hidden, WM_APP + 1, 1, WM_LBUTTONUP);
        // Should the wait go on, a posted message ends it: the case fails, never hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!waitEnded && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!waitEnded) {
            rescued = true;
            PostMessageW(hidden, WM_NULL, 0, 0);
        }
    });
    Event event;
    const bool got = platform->waitEvent(event);
    waitEnded = true;
    shell.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(event.type, EventType::TrayClick);
    EXPECT_FALSE(rescued) << "the wait ended only at the next posted message";
}

TEST_F(Win32PlatformTest, ModifierKeysAloneAreNotReported) {
    const WindowHandle window = makeWindow(WindowKind::Normal, {0, 0, 50, 50});
    drain();
    for (const WPARAM key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_F5})
        SendMessageW(hwnds[window], WM_KEYDOWN, key, 0);
    EXPECT_TRUE(drain().empty());
}

TEST_F(Win32PlatformTest, MouseModifiersComeWithThePress) {
    const WindowHandle window = makeWindow(WindowKind::Normal, {0, 0, 50, 50});
    drain();
    SendMessageW(hwnds[window], WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_CONTROL, At(5, 5));
    const std::vector<Event> events = drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].modifiers & (kShift | kControl), kShift | kControl);
    ReleaseCapture();
}

// True when `upper` is above `lower` in the stacking order.
bool Above(HWND upper, HWND lower) {
    for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (next == lower) return true;
    return false;
}

// Another program's topmost window (a taskbar) lies below the panel: the overlay must
// not become topmost between them, or a click on it would raise it over the panel.
TEST_F(Win32PlatformTest, TheOverlayStacksBelowTheAlwaysOnTopWindowAndStaysOrdinary) {
    const WindowHandle other = makeWindow(WindowKind::Normal, {0, 0, 100, 100});
    const WindowHandle overlay = makeWindow(WindowKind::Overlay, {0, 0, 400, 300}, false);
    const WindowHandle taskbar = makeWindow(WindowKind::AlwaysOnTop, {0, 280, 400, 300});
    const WindowHandle panel = makeWindow(WindowKind::AlwaysOnTop, {20, 20, 80, 120});
    for (const WindowHandle window : {other, taskbar, panel, overlay})
        platform->showWindow(window);
    platform->placeOverlayBelow(overlay, panel);
    EXPECT_EQ(ExtendedStyle(hwnds[overlay]) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(Above(hwnds[panel], hwnds[overlay]));
    EXPECT_TRUE(Above(hwnds[taskbar], hwnds[overlay]));
    EXPECT_TRUE(Above(hwnds[overlay], hwnds[other]));

    // The user clicks the overlay: it comes forward among ordinary windows only.
    SetWindowPos(hwnds[overlay], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(Above(hwnds[panel], hwnds[overlay]));
}

// A tool tip shows above the panel without taking the activation from it, and lets the
// pointer through to the window below.
TEST_F(Win32PlatformTest, AToolTipIsATopmostToolWindowThatNeverTakesTheFocus) {
    const WindowHandle panel = makeWindow(WindowKind::AlwaysOnTop, {100, 100, 300, 400});
    const WindowHandle tip = makeWindow(WindowKind::ToolTip, {150, 150, 250, 170}, false);
    platform->showWindow(panel);
    platform->activateWindow(panel);
    pump(100);
    ASSERT_EQ(GetForegroundWindow(), hwnds[panel]);
    const LONG_PTR style = ExtendedStyle(hwnds[tip]);
    EXPECT_EQ(style & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE),
              WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
    EXPECT_EQ(style & WS_EX_APPWINDOW, 0);

    platform->showWindow(tip);
    platform->activateWindow(tip);
    pump(100);
    EXPECT_TRUE(IsWindowVisible(hwnds[tip]));
    EXPECT_TRUE(Above(hwnds[tip], hwnds[panel]));
    EXPECT_EQ(GetForegroundWindow(), hwnds[panel]);
    EXPECT_EQ(SendMessageW(hwnds[tip], WM_NCHITTEST, 0, MAKELPARAM(160, 160)), HTTRANSPARENT);
    EXPECT_EQ(SendMessageW(hwnds[tip], WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnds[tip]),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    for (const Event& event : drain())
        EXPECT_NE(event.type, EventType::Activated) << "the tip was activated";

    platform->hideWindow(tip);
    pump(50);
    EXPECT_FALSE(IsWindowVisible(hwnds[tip]));
    EXPECT_EQ(GetForegroundWindow(), hwnds[panel]);
}

// Timers come as events, each once; a killed one never comes; waitEvent wakes for one.
TEST_F(Win32PlatformTest, TimersComeOnceAsEvents) {
    drain();
    platform->setTimer(7, 30);
    platform->setTimer(8, 30);
    platform->killTimer(8);
    std::vector<int> fired;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
        for (const Event& event : drain())
            if (event.type == EventType::Timer) fired.push_back(event.timer);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(fired, std::vector<int>{7});

    platform->setTimer(9, 50);
    Event event;
    do {
        ASSERT_TRUE(platform->waitEvent(event));
    } while (event.type != EventType::Timer);
    EXPECT_EQ(event.timer, 9);
}

// The snapshot's size never changes during a run: captures reuse its DIB section.
TEST_F(Win32PlatformTest, CapturesLandInADibSectionThatIsReused) {
    Bitmap snapshot;
    ASSERT_TRUE(platform->captureScreen({0, 0, 64, 32}, snapshot));
    EXPECT_EQ(snapshot.size(), (Size{64, 32}));
    ASSERT_NE(win32::DibOf(snapshot), nullptr);
    const Pixel* memory = snapshot.row(0);
    ASSERT_TRUE(platform->captureScreen({10, 10, 74, 42}, snapshot));
    EXPECT_EQ(snapshot.row(0), memory);
    ASSERT_TRUE(platform->captureScreen({0, 0, 20, 20}, snapshot));
    EXPECT_EQ(snapshot.size(), (Size{20, 20}));
    EXPECT_FALSE(platform->captureScreen({}, snapshot));
    EXPECT_NE(win32::DibOf(*std::make_unique<Bitmap>(platform->createBitmap({8, 8}))), nullptr);
}

constexpr Rect kEverywhere{-100000, -100000, 100000, 100000};

// True once a capture of `area` shows `expected` (where `only` says, everywhere else).
// Presenting goes through the window system's own buffers: it may take a moment.
bool ScreenShows(Platform& platform, const Rect& area, const Bitmap& expected,
                 const Rect& only = kEverywhere, int attempts = 200) {
    Bitmap seen;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!platform.captureScreen(area, seen)) return false;
        bool same = true;
        for (int y = 0; y < seen.height() && same; ++y)
            for (int x = 0; x < seen.width() && same; ++x)
                if (only.contains({x, y}))
                    same = (seen.pixel(x, y) & 0xFFFFFF) == expected.pixel(x, y);
        if (same) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Event event;
        while (platform.pollEvent(event)) {
        }
    }
    return false;
}

// What a window presents is what a capture of the screen then reads, pixel for pixel,
// for a DIB section and for plain memory alike, a dirty rectangle at a time.
TEST_F(Win32PlatformTest, PresentedPixelsAreWhatTheScreenShows) {
    const Rect bounds{200, 150, 264, 198};
    const WindowHandle window = makeWindow(WindowKind::AlwaysOnTop, bounds);
    platform->showWindow(window);
    pump(200);
    for (const bool dib : {true, false}) {
        Bitmap content =
            dib ? platform->createBitmap(bounds.size()) : Bitmap(bounds.width(), bounds.height());
        for (int y = 0; y < content.height(); ++y)
            for (int x = 0; x < content.width(); ++x)
                content.setPixel(
                    x, y, static_cast<Pixel>((x * 4) << 16 | (y * 5) << 8 | (dib ? 0x40 : 0xC0)));
        platform->present(window, content, content.bounds());
        EXPECT_TRUE(ScreenShows(*platform, bounds, content)) << (dib ? "DIB section" : "heap");

        // A dirty rectangle changes that rectangle only.
        const Bitmap before = content.clone();
        const Rect dirty{5, 7, 21, 19};
        for (int y = dirty.top; y < dirty.bottom; ++y)
            for (int x = dirty.left; x < dirty.right; ++x)
                content.setPixel(x, y, 0x00FF00);
        content.setPixel(0, 0, 0xFF00FF);
        platform->present(window, content, dirty);
        EXPECT_TRUE(ScreenShows(*platform, bounds, content, dirty))
            << (dib ? "DIB section" : "heap");
        Bitmap seen;
        ASSERT_TRUE(platform->captureScreen(bounds, seen));
        EXPECT_EQ(seen.pixel(0, 0) & 0xFFFFFF, before.pixel(0, 0)) << "outside the dirty area";
    }
}

// A window just shown may not be on the screen yet, and what it was sent before is lost:
// sends `content` again until a capture of `area` shows `expected`.
bool PresentUntilShown(Platform& platform, WindowHandle window, const Bitmap& content,
                       const Rect& area, const Bitmap& expected) {
    for (int round = 0; round < 40; ++round) {
        platform.present(window, content, content.bounds());
        if (ScreenShows(platform, area, expected, kEverywhere, 5)) return true;
    }
    return false;
}

// Every pixel differs from its neighbours' and from those some way off.
Bitmap Coordinates(Bitmap bitmap) {
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y,
                            static_cast<Pixel>((x & 0xFF) << 16 | (y & 0xFF) << 8 |
                                               ((x >> 8) << 4 | (y >> 8))));
    return bitmap;
}

// The screen DC's coordinates are the screen's: a capture reaching left of and above the
// primary monitor has the primary's pixels where they lie in it, and black where no
// screen is, even in a bitmap that held an earlier capture.
TEST_F(Win32PlatformTest, ACaptureFromANegativeOriginKeepsThePixelsInPlace) {
    const Rect bounds{0, 0, 48, 40};
    const WindowHandle window = makeWindow(WindowKind::AlwaysOnTop, bounds);
    platform->showWindow(window);
    const Bitmap content = Coordinates(Bitmap(bounds.width(), bounds.height()));
    ASSERT_TRUE(PresentUntilShown(*platform, window, content, bounds, content));

    const Rect area{-16, -8, 32, 30};
    Bitmap seen;
    ASSERT_TRUE(platform->captureScreen(Rect::FromSize({0, 0}, area.size()), seen));
    ASSERT_TRUE(platform->captureScreen(area, seen));
    ASSERT_EQ(seen.size(), area.size());
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const Point at{x + area.left, y + area.top};
            const Pixel expected = bounds.contains(at) ? content.pixel(at.x, at.y) : 0;
            ASSERT_EQ(seen.pixel(x, y) & 0xFFFFFF, expected) << "screen " << at.x << "," << at.y;
        }
}

// With a monitor left of and above the primary, a pick lays the overlay over a virtual
// screen whose top-left is negative: the window goes there at the whole size, and a dpi
// change on the way, as it comes to lie mostly on a monitor of another scale, leaves it
// there.
TEST_F(Win32PlatformTest, TheOverlayTakesANegativeTopLeftAndTheVirtualScreensSize) {
    const Rect screen = platform->virtualScreen();
    const Rect wider{screen.left - 40, screen.top - 30, screen.right, screen.bottom};
    const WindowHandle overlay = makeWindow(WindowKind::Overlay, {0, 0, 100, 80}, false);
    HWND hwnd = hwnds[overlay];
    platform->moveWindow(overlay, wider.topLeft());
    platform->resizeWindow(overlay, wider.size());
    EXPECT_EQ(platform->windowPosition(overlay), wider.topLeft());
    EXPECT_EQ(ClientSize(hwnd), wider.size());

    drain();
    RECT suggested{wider.left, wider.top, wider.left + wider.width() * 3 / 2,
                   wider.top + wider.height() * 3 / 2};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(platform->windowPosition(overlay), wider.topLeft());
    EXPECT_EQ(ClientSize(hwnd), wider.size());
    int reported = 0;
    for (const Event& event : drain()) {
        if (event.type != EventType::DpiChanged) continue;
        ++reported;
        EXPECT_EQ(event.position, wider.topLeft()) << "the program would move it";
    }
    EXPECT_EQ(reported, 1);
}

TEST_F(Win32PlatformTest, ScreenMeasures) {
    const Size desktop = platform->desktopSize();
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    const Rect all = platform->virtualScreen();
    EXPECT_EQ(all.intersected(Rect::FromSize({0, 0}, desktop)), Rect::FromSize({0, 0}, desktop));
    EXPECT_GE(platform->dpi(), 96);
}

// Whatever the arrangement: one primary monitor at the origin, the primary screen's
// size; every monitor inside the virtual screen, which is the box around them all.
TEST_F(Win32PlatformTest, MonitorsMakeUpTheVirtualScreen) {
    const std::vector<Monitor> monitors = platform->monitors();
    ASSERT_FALSE(monitors.empty());
    const Rect all = platform->virtualScreen();
    Rect united;
    int primaries = 0;
    for (const Monitor& monitor : monitors) {
        EXPECT_FALSE(monitor.area.empty());
        EXPECT_EQ(monitor.area.intersected(all), monitor.area) << "outside the virtual screen";
        EXPECT_GT(monitor.dpi, 0);
        united = united.united(monitor.area);
        if (!monitor.primary) continue;
        ++primaries;
        EXPECT_EQ(monitor.area, Rect::FromSize({0, 0}, platform->desktopSize()));
    }
    EXPECT_EQ(primaries, 1);
    EXPECT_EQ(united, all);
}

// A monitor's dpi is the one its windows get: the primary's is the system's here.
TEST_F(Win32PlatformTest, ThePrimaryMonitorHasTheDpiOfANewWindow) {
    const std::vector<Monitor> monitors = platform->monitors();
    const Monitor* primary = PrimaryMonitor(monitors);
    ASSERT_NE(primary, nullptr);
    const WindowHandle window = makeWindow(WindowKind::AlwaysOnTop, {10, 10, 60, 60});
    EXPECT_EQ(primary->dpi, platform->windowDpi(window));
}

TEST_F(Win32PlatformTest, ThePointerIsWhereItWasPut) {
    const Rect all = platform->virtualScreen();
    for (const Point at : {Point{all.left, all.top}, Point{all.right - 1, all.bottom - 1},
                           Point{all.left + all.width() / 3, all.top + all.height() / 2}}) {
        ASSERT_TRUE(SetCursorPos(at.x, at.y));
        EXPECT_EQ(platform->pointerPosition(), at) << at.x << "," << at.y;
    }
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<cannot open>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST_F(Win32PlatformTest, ClipboardHoldsTheTextAsUnicode) {
    ASSERT_TRUE(platform->setClipboardText("#1A2B3C"));
    EXPECT_EQ(ClipboardText(), L"#1A2B3C");
    ASSERT_TRUE(platform->setClipboardText("$00FF8000 \xC3\xA9"));  // é
    EXPECT_EQ(ClipboardText(), L"$00FF8000 \u00E9");
    ASSERT_TRUE(platform->setClipboardText(""));
    EXPECT_EQ(ClipboardText(), L"");
}

TEST_F(Win32PlatformTest, AHotKeyHeldByAnotherWindowIsRefused) {
    const WindowHandle first = makeWindow(WindowKind::Normal, {0, 0, 10, 10});
    const WindowHandle second = makeWindow(WindowKind::Normal, {0, 0, 10, 10});
    const HotKey key{kControl | kShift, U'P'};
    ASSERT_TRUE(platform->registerHotKey(first, key));
    EXPECT_FALSE(platform->registerHotKey(second, key));
    EXPECT_TRUE(platform->registerHotKey(second, {kControl | kAlt, U'P'}));
    platform->unregisterHotKey(first);
    EXPECT_TRUE(platform->registerHotKey(second, key)) << "a window's new key replaces its old";
    EXPECT_TRUE(platform->registerHotKey(first, {kControl | kAlt, U'P'}));
    platform->destroyWindow(second);
    EXPECT_TRUE(platform->registerHotKey(first, key)) << "a destroyed window lets its key go";
}

TEST_F(Win32PlatformTest, LinksOtherThanWebAndMailAreRefused) {
    for (const char* url : {"", "file:///C:/Windows/win.ini", "C:\\Windows\\notepad.exe",
                            "javascript:alert(1)", "http:", "ftp://example.org/"})
        EXPECT_FALSE(platform->openLink(url)) << url;
}

// The tray icon shows the toolkit's picture itself, fully opaque.
TEST(Win32TrayIconTest, TheIconHasTheBitmapsPixels) {
    Bitmap picture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, static_cast<Pixel>(x * 0x100F00 + y * 0x0F));
    HICON icon = win32::IconFromBitmap(picture);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAPINFO header = win32::TopDownInfo(16, 16);
    std::vector<Pixel> pixels(16 * 16);
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, info.hbmColor, 0, 16, pixels.data(), &header, DIB_RGB_COLORS), 16);
    ReleaseDC(nullptr, screen);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(pixels[y * 16 + x], picture.pixel(x, y) | 0xFF000000u) << x << "," << y;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    EXPECT_EQ(win32::IconFromBitmap(Bitmap()), nullptr);
}

// The tray draws its icon at the small icon size rather than leaving the shell to scale
// a picture.
TEST_F(Win32PlatformTest, TheTrayIconIsDrawnAtTheSmallIconSize) {
    std::vector<int> asked;
    platform->addTrayIcon(
        [&asked](int size) {
            asked.push_back(size);
            return Bitmap(size, size, 0x663399);
        },
        "Huevista tray test");
    drain();  // with no window shown, the icon is added at the first look at the events
    platform->removeTrayIcon();
    EXPECT_EQ(asked, std::vector<int>{GetSystemMetrics(SM_CXSMICON)});
}

// Asked for before the first window shows, the icon waits for that window's first frame,
// the one presented after it shows, and comes soon after: the shell's time over it does
// not delay the frame. Asked for again meanwhile, the latest is the one added.
TEST_F(Win32PlatformTest, AnIconAskedForBeforeTheFirstWindowIsAddedOnceItsFrameIsUp) {
    int drawn = 0;
    const WindowHandle window = createWindow(WindowKind::AlwaysOnTop, {40, 40, 140, 90});
    const Bitmap content(100, 50, 0x663399);
    platform->present(window, content, content.bounds());  // painted before it shows
    platform->addTrayIcon(
        [&drawn](int size) {
            ++drawn;
            return Bitmap(size, size, 0x663399);
        },
        "Huevista tray test");
    platform->showWindow(window);
    drain();
    EXPECT_EQ(drawn, 0) << "added before the first frame";
    int replacementDrawn = 0;
    platform->addTrayIcon(
        [&replacementDrawn](int size) {
            ++replacementDrawn;
            return Bitmap(size, size, 0x336699);
        },
        "Huevista tray test, again");
    EXPECT_EQ(replacementDrawn, 0) << "added before the first frame";
    platform->present(window, content, content.bounds());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (replacementDrawn == 0 && std::chrono::steady_clock::now() < end) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(replacementDrawn, 1) << "the icon was not added after the frame";
    EXPECT_EQ(drawn, 0) << "the icon asked for later replaces the first";
    platform->removeTrayIcon();
}

}  // namespace
}  // namespace huevista
