#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "app/huevista_app.h"
#include "platform/null/null_platform.h"

namespace huevista::testing {

// The whole program on a headless 1280 x 800 desktop, started as main() starts it, with
// helpers that script the user.
class ProgramTest : public ::testing::Test {
  protected:
    explicit ProgramTest(Size screen = {1280, 800}) : desktop(screen) {}
    // With text from `text` rather than the host's engine.
    explicit ProgramTest(std::unique_ptr<TextEngine> text)
        : desktop({1280, 800}, std::move(text)) {}

    void SetUp() override { start(); }

    void start() {
        program = std::make_unique<HuevistaApp>(desktop);
        if (program->frmMainForm.showAtStartup()) main().show();
        program->application.updateForms();
    }

    TfrmMainForm& main() { return program->frmMainForm; }
    TfrmDesktop& overlay() { return program->frmDesktop; }
    TfrmHelp& help() { return program->frmHelp; }
    Application& application() { return program->application; }

    // Handles every scripted event, as the message loop would.
    void run() { program->application.run(); }

    // The screen position of a point given in a form's client coordinates.
    static Point onScreen(const Form& form, Point client) {
        const Point topLeft = form.position();
        return {topLeft.x + client.x, topLeft.y + client.y};
    }
    static Point centreOf(const Control& control) {
        const Rect& b = control.bounds();
        return onScreen(control.form(), {(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    }
    void clickOn(const Control& control) {
        desktop.click(centreOf(control));
        run();
    }

    // The screen as the user sees it: the desktop and the visible windows composited in
    // their stacking order, read where a form or a control lies.
    static Rect screenRect(const Form& form) {
        return Rect::FromSize(form.position(), form.clientSize());
    }
    static Rect screenRect(const Control& control) {
        const Point topLeft = control.form().position();
        return control.bounds().offset(topLeft.x, topLeft.y);
    }
    // What the screen shows over that rectangle, the size of the form or the control;
    // black wherever it lies off the screen.
    Bitmap screenAt(const Form& form) { return screenAt(screenRect(form)); }
    Bitmap screenAt(const Control& control) { return screenAt(screenRect(control)); }
    Bitmap screenAt(const Rect& area);
    // The colour the screen shows at a point given in the control's own coordinates.
    Color screenColorAt(const Control& control, Point at);
    // Whether the screen shows the control's inside, `inset` pixels in from each edge, in
    // one colour (a swatch's brush, a field's background).
    ::testing::AssertionResult screenFilled(const Control& control, Color color, int inset = 0);
    // Whether the screen shows the form's own picture where the form lies: the form is
    // shown and nothing covers it.
    ::testing::AssertionResult screenShows(const Form& form);
    // Whether the screen shows the bare desktop over an area: no window lies there.
    ::testing::AssertionResult screenShowsDesktop(const Rect& area);
    // Whether what the form's repaints of its invalid areas put on the screen equals a
    // full repaint of the same form. It repaints the whole form to compare, so the screen
    // is right from there on.
    ::testing::AssertionResult screenMatchesFullRepaint(Form& form);

    NullPlatform desktop;
    std::unique_ptr<HuevistaApp> program;
};

// Fills a screen bitmap with a colour that tells every pixel apart: red from x, green
// from y, blue from both.
Bitmap GradientScreen(Size size);
Color GradientColorAt(Point p);

// How two pictures of one size differ: how many pixels, and the first in reading order.
struct PixelDifference {
    long count = 0;
    Point first;
    Pixel shown = 0;
    Pixel expected = 0;
};
PixelDifference ComparePixels(const Bitmap& shown, const Bitmap& expected);
// Success when the pictures have one size and every pixel alike; else the count and the
// first pixel that differs.
::testing::AssertionResult SamePixels(const Bitmap& shown, const Bitmap& expected);

}  // namespace huevista::testing
