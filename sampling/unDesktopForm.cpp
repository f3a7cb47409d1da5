#include "sampling/unDesktopForm.h"

#include "sampling/picker_panel.h"
#include "toolkit/color.h"

namespace huevista {

TfrmDesktop::TfrmDesktop(Application& application, PickerPanel& panel)
    : Form(application, "frmDesktop",
           {.caption = "frmDesktop",
            .kind = WindowKind::Overlay,
            .color = colors::kButtonFace,
            .inTaskbar = false,
            // One overlay pixel is one screen pixel, whatever the dpi.
            .scaled = false}),
      imgDesktop(*this, "imgDesktop", {}),
      panel_(&panel) {
    imgDesktop.setPicture({});
    imgDesktop.onMouseMove = [this](Control& sender, Point at) { imgDesktopMouseMove(sender, at); };
    imgDesktop.onClick = [this](Control& sender) { imgDesktopClick(sender); };
}

void TfrmDesktop::coverScreen(Size size) {
    moveTo({0, 0});
    setClientSize(size);
    imgDesktop.setBounds({0, 0, size.width, size.height});
}

// The overlay lies at (0, 0), so its client coordinates are screen coordinates.
void TfrmDesktop::imgDesktopMouseMove(Control&, Point at) {
    const Bitmap& picture = snapshot();
    if (!picture.bounds().contains(at)) return;
    panel_->ShowSample(at.x, at.y, ToColor(picture.pixel(at.x, at.y)));
}

void TfrmDesktop::imgDesktopClick(Control&) {
    panel_->SetPicking(false);
    panel_->EnablePickButton();
    close();
}

}  // namespace huevista
