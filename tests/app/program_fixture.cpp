/*
 * Builds a test screen whose colours follow from position, and compares what the headless desktop
 * shows with an expected picture. The screen checks cut an area out of the composited desktop with
 * screenAt and pass it to SamePixels, which rejects unequal sizes before ComparePixels counts the
 * differences. A failure therefore reports the first wrong pixel, and the caller appends which
 * control, form or area was meant.
 */
#include "program_fixture.h"

#include <cstdio>
#include <string>

namespace huevista::testing {

namespace {

std::string Hex(Pixel pixel) {
    // Seven characters such as "#123456" and the terminator fill the array; the mask below keeps
    // the number to six digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(pixel & 0xFFFFFF));
    return text;
}

}  // namespace

Color GradientColorAt(Point p) {
    // Red and green repeat every 256 pixels, so blue also takes in the higher bits of x and y:
    // (300, 260) gives 44, 4 and (16 + 1 + 900) & 0xFF = 149, while (44, 4) gives blue 132.
    return MakeColor(p.x & 0xFF, p.y & 0xFF, ((p.x >> 8) * 16 + (p.y >> 8) + p.x * 3) & 0xFF);
}

Bitmap GradientScreen(Size size) {
    Bitmap screen(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            screen.setPixel(x, y, ToPixel(GradientColorAt({x, y})));
    return screen;
}

// Both pictures must have the same size, as the loops run over the size of `shown` alone.
PixelDifference ComparePixels(const Bitmap& shown, const Bitmap& expected) {
    PixelDifference difference;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const Pixel a = shown.pixel(x, y) & 0xFFFFFF, b = expected.pixel(x, y) & 0xFFFFFF;
            if (a == b) continue;
            // The first difference sets the whole record, count included; later ones only raise
            // the count.
            if (difference.count++ == 0) difference = {1, {x, y}, a, b};
        }
    }
    return difference;
}

::testing::AssertionResult SamePixels(const Bitmap& shown, const Bitmap& expected) {
    if (shown.size() != expected.size())
        return ::testing::AssertionFailure()
               << "a picture of " << shown.width() << " x " << shown.height() << " where one of "
               << expected.width() << " x " << expected.height() << " was expected";
    const PixelDifference d = ComparePixels(shown, expected);
    if (d.count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << d.count << " of " << static_cast<long>(shown.width()) * shown.height()
           << " pixels differ; the first at (" << d.first.x << ", " << d.first.y << ") is "
           << Hex(d.shown) << " where " << Hex(d.expected) << " was expected";
}

Bitmap ProgramTest::screenAt(const Rect& area) {
    const Bitmap screen = desktop.composite();
    const Rect virtualScreen = desktop.virtualScreen();
    Bitmap part(area.width(), area.height());
    // The offset is where the screen's top left corner falls within the part: for an area at (380,
    // 173) on a screen starting at (0, 0) it is (-380, -173).
    part.copyFrom(screen, {virtualScreen.left - area.left, virtualScreen.top - area.top});
    return part;
}

Color ProgramTest::screenColorAt(const Control& control, Point at) {
    const Rect place = screenRect(control);
    return ToColor(
        screenAt(Rect::FromSize({place.left + at.x, place.top + at.y}, {1, 1})).pixel(0, 0));
}

::testing::AssertionResult ProgramTest::screenFilled(const Control& control, Color color,
                                                     int inset) {
    const Bitmap shown = screenAt(screenRect(control).inflated(-inset, -inset));
    const Bitmap expected(shown.width(), shown.height(), ToPixel(color));
    return SamePixels(shown, expected)
           << " (" << control.name() << " on the screen, inside a margin of " << inset << ")";
}

::testing::AssertionResult ProgramTest::screenShows(const Form& form) {
    if (!form.visible()) return ::testing::AssertionFailure() << form.name() << " is hidden";
    return SamePixels(screenAt(form), form.surface())
           << " (the screen where " << form.name() << " lies, against its own picture)";
}

::testing::AssertionResult ProgramTest::screenShowsDesktop(const Rect& area) {
    const Rect virtualScreen = desktop.virtualScreen();
    Bitmap bare(area.width(), area.height());
    bare.copyFrom(desktop.screen(), {virtualScreen.left - area.left, virtualScreen.top - area.top});
    return SamePixels(screenAt(area), bare) << " (the screen against the bare desktop)";
}

::testing::AssertionResult ProgramTest::screenMatchesFullRepaint(Form& form) {
    if (!form.visible()) return ::testing::AssertionFailure() << form.name() << " is hidden";
    // Must be read before the repaint below, which would paint over anything the partial repaints
    // had missed.
    const Bitmap partial = screenAt(form);
    form.invalidateAll();
    form.update();
    return SamePixels(partial, screenAt(form))
           << " (" << form.name()
           << " on the screen as its repaints left it, against a full repaint)";
}

}  // namespace huevista::testing
