#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/huevista_app.h"
#include "platform/null/null_platform.h"

namespace huevista::testing {

// The whole program on a headless 1280 x 800 desktop, started as main() starts it, with
// helpers that script the user.
class ProgramTest : public ::testing::Test {
  protected:
    explicit ProgramTest(Size screen = {1280, 800}) : desktop(screen) {}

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

    NullPlatform desktop;
    std::unique_ptr<HuevistaApp> program;
};

// Fills a screen bitmap with a colour that tells every pixel apart: red from x, green
// from y, blue from both.
Bitmap GradientScreen(Size size);
Color GradientColorAt(Point p);

}  // namespace huevista::testing
