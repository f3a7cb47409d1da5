#include "sampling/picker_panel.h"

#include <string>

#include "readout/hsl.h"
#include "sampling/lens.h"
#include "sampling/unDesktopForm.h"
#include "toolkit/application.h"

namespace huevista {

// The panel steps aside, the screen settles and is captured straight into the overlay's
// picture; then the overlay covers every monitor and the panel comes back at the lower
// right of the monitor that held the pointer, above the overlay. A capture that fails
// ends the pick at once, panel shown, and the pick button's hint says why.
void PickerPanel::StartPicking() {
    if (FPicking) return;
    SetPicking(true);
    const Point pointer = platform().pointerPosition();
    hide();
    application().processMessages();
    platform().sleep(kSettleMilliseconds);

    const Rect screen = platform().virtualScreen();
    const std::vector<Monitor> monitors = platform().monitors();
    const bool captured = platform().captureScreen(screen, desktop_->snapshot());
    controls_.pickButton->setHint(captured ? "" : platform().captureProblem());
    if (!captured) {
        SetPicking(false);
        EnablePickButton();
        ShowFromTray();
        return;
    }
    desktop_->coverScreen(screen, monitors);
    desktop_->show();
    // On a monitor of another dpi the panel takes that monitor's size once it is there.
    const Monitor* home = MonitorNearest(monitors, pointer);
    const Rect area = home != nullptr ? home->area : screen;
    const Size size = home != nullptr ? clientSizeAt(home->dpi) : clientSize();
    moveTo({area.right - size.width - kScreenMargin, area.bottom - size.height - kScreenMargin});
    ShowFromTray();
    platform().placeOverlayBelow(desktop_->handle(), handle());
    DisablePickButton();
}

void PickerPanel::ShowSample(int X, int Y, SampleColor color) {
    RenderLens(X, Y);
    controls_.lens->invalidate();
    controls_.swatch->setBrushColor(color & 0xFFFFFF);

    const std::array<std::string, 6> notations = FormatColorNotations(color);
    for (std::size_t i = 0; i < notations.size(); ++i)
        controls_.readouts[i]->setText(notations[i]);

    const HSL hsl = RGBToHSL(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    controls_.readouts[6]->setText(std::to_string(hsl.H));
    controls_.readouts[7]->setText(std::to_string(hsl.S));
    controls_.readouts[8]->setText(std::to_string(hsl.L));
}

void PickerPanel::EnablePickButton() {
    controls_.pickButton->setEnabled(true);
}

void PickerPanel::DisablePickButton() {
    controls_.pickButton->setEnabled(false);
}

void PickerPanel::PaintLensFace() {
    huevista::PaintLensFace(controls_.lens->picture(), scale());
    lensView_.reset();
    controls_.lens->invalidate();
}

// The lens copies from the snapshot itself, never from the screen, so the panel on top
// of the overlay never shows inside it.
void PickerPanel::RenderLens(int X, int Y) {
    const Point origin = desktop_->snapshotOrigin();
    const Point inSnapshot{X - origin.x, Y - origin.y};
    huevista::RenderLens(controls_.lens->picture(), desktop_->snapshot(), inSnapshot, FZoomShift,
                         scale());
    lensView_ = LensView{inSnapshot, FZoomShift};
}

void PickerPanel::dpiChanged() {
    if (controls_.lens == nullptr) return;
    Bitmap& picture = controls_.lens->picture();
    picture.resize(controls_.lens->width(), controls_.lens->height());
    if (lensView_) {
        huevista::RenderLens(picture, desktop_->snapshot(), lensView_->sample, lensView_->zoomShift,
                             scale());
        controls_.lens->invalidate();
    } else {
        PaintLensFace();
    }
}

void PickerPanel::tbZoomFactorChange(Control& sender) {
    FZoomShift = static_cast<std::uint8_t>(static_cast<TrackBar&>(sender).position());
}

}  // namespace huevista
