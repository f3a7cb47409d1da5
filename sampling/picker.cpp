#include "sampling/picker.h"

#include <string>

#include "readout/hsl.h"
#include "sampling/lens.h"
#include "sampling/unDesktopForm.h"
#include "toolkit/application.h"

namespace huevista {

Picker::Picker(Form& panel, const Controls& controls, std::function<void()> showPanel)
    : panel_(panel), controls_(controls), showPanel_(std::move(showPanel)) {}

// The panel steps aside, the screen settles and is captured straight into the overlay's
// picture; then the overlay covers every monitor and the panel comes back at the lower
// right of the monitor that held the pointer, above the overlay. A capture that fails
// ends the pick at once, panel shown, and the pick button's hint says why.
void Picker::StartPicking() {
    if (FPicking) return;
    SetPicking(true);
    const Point pointer = panel_.platform().pointerPosition();
    panel_.hide();
    panel_.application().processMessages();
    panel_.platform().sleep(kSettleMilliseconds);

    const Rect screen = panel_.platform().virtualScreen();
    const std::vector<Monitor> monitors = panel_.platform().monitors();
    const bool captured = panel_.platform().captureScreen(screen, desktop_->snapshot());
    controls_.pickButton.setHint(captured ? "" : panel_.platform().captureProblem());
    if (!captured) {
        SetPicking(false);
        EnablePickButton();
        showPanel_();
        return;
    }
    desktop_->coverScreen(screen, monitors);
    desktop_->show();
    // On a monitor of another dpi the panel takes that monitor's size once it is there.
    const Monitor* home = MonitorNearest(monitors, pointer);
    const Rect area = home != nullptr ? home->area : screen;
    const Size size = home != nullptr ? panel_.clientSizeAt(home->dpi) : panel_.clientSize();
    panel_.moveTo(
        {area.right - size.width - kScreenMargin, area.bottom - size.height - kScreenMargin});
    showPanel_();
    panel_.platform().placeOverlayBelow(desktop_->handle(), panel_.handle());
    DisablePickButton();
}

void Picker::ShowSample(int X, int Y, SampleColor color) {
    RenderLens(X, Y);
    controls_.lens.invalidate();
    controls_.swatch.setBrushColor(color & 0xFFFFFF);

    const std::array<std::string, 6> notations = FormatColorNotations(color);
    for (std::size_t i = 0; i < notations.size(); ++i)
        controls_.notations[i]->setText(notations[i]);

    const HSL hsl = RGBToHSL(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    controls_.hue.setText(std::to_string(hsl.H));
    controls_.saturation.setText(std::to_string(hsl.S));
    controls_.lightness.setText(std::to_string(hsl.L));
}

void Picker::EnablePickButton() {
    controls_.pickButton.setEnabled(true);
}

void Picker::DisablePickButton() {
    controls_.pickButton.setEnabled(false);
}

void Picker::PaintLensFace() {
    huevista::PaintLensFace(controls_.lens.picture(), panel_.scale());
    lensView_.reset();
    controls_.lens.invalidate();
}

// The lens copies from the snapshot itself, never from the screen, so the panel on top
// of the overlay never shows inside it.
void Picker::RenderLens(int X, int Y) {
    const Point origin = desktop_->snapshotOrigin();
    const Point inSnapshot{X - origin.x, Y - origin.y};
    huevista::RenderLens(controls_.lens.picture(), desktop_->snapshot(), inSnapshot, FZoomShift,
                         panel_.scale());
    lensView_ = LensView{inSnapshot, FZoomShift};
}

void Picker::DpiChanged() {
    Bitmap& picture = controls_.lens.picture();
    picture.resize(controls_.lens.width(), controls_.lens.height());
    if (lensView_) {
        huevista::RenderLens(picture, desktop_->snapshot(), lensView_->sample, lensView_->zoomShift,
                             panel_.scale());
        controls_.lens.invalidate();
    } else {
        PaintLensFace();
    }
}

void Picker::SetZoomShift(int position) {
    FZoomShift = static_cast<std::uint8_t>(position);
}

}  // namespace huevista
