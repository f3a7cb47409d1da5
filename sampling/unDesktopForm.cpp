/*
 * Shows the frozen snapshot over the whole virtual screen and turns pointer moves on it into
 * samples for the picker. coverScreen has to run after the capture has filled the snapshot,
 * because it greys pixels in that same bitmap and records the origin and monitors that later moves
 * are tested against. A click and a close request both go through endPick, which resets the picker
 * before the window closes.
 */
#include "sampling/unDesktopForm.h"

#include <algorithm>

#include "sampling/lens.h"
#include "sampling/picker.h"
#include "toolkit/canvas.h"
#include "toolkit/color.h"

namespace huevista {

TfrmDesktop::TfrmDesktop(Application& application, Picker& picker)
    : Form(application, "frmDesktop",
           {.caption = "frmDesktop",
            .kind = WindowKind::Overlay,
            .color = colors::kButtonFace,
            .inTaskbar = false,
            // One overlay pixel is one screen pixel, whatever the dpi.
            .scaled = false}),
      imgDesktop(*this, "imgDesktop", {}),
      picker_(&picker) {
    imgDesktop.setPicture({});
    imgDesktop.onMouseMove = [this](Control& sender, Point at) { imgDesktopMouseMove(sender, at); };
    imgDesktop.onClick = [this](Control& sender) { imgDesktopClick(sender); };
}

void TfrmDesktop::coverScreen(const Rect& screen, const std::vector<Monitor>& monitors) {
    origin_ = screen.topLeft();
    monitors_ = monitors;
    GreyOutsideMonitors(snapshot(), origin_, monitors_);
    moveTo(origin_);
    setClientSize(screen.size());
    imgDesktop.setBounds({0, 0, screen.width(), screen.height()});
}

// The overlay lies over the virtual screen: its client coordinates are screen coordinates
// less its origin. Where no monitor shows the point, nothing is sampled.
void TfrmDesktop::imgDesktopMouseMove(Control&, Point at) {
    const Bitmap& picture = snapshot();
    const Point onScreen{at.x + origin_.x, at.y + origin_.y};
    if (!picture.bounds().contains(at) || !OnAMonitor(monitors_, onScreen)) return;
    picker_->ShowSample(onScreen.x, onScreen.y, ToColor(picture.pixel(at.x, at.y)));
}

// Sweeps each row once from left to right. x is the first column not yet settled, so the gaps
// between the sorted spans turn grey. With spans 0 to 100 and 150 to 200 in a row 220 wide,
// columns 100 to 149 and 200 to 219 are greyed.
void GreyOutsideMonitors(Bitmap& snapshot, Point origin, const std::vector<Monitor>& monitors) {
    if (monitors.empty()) return;  // nothing known of them: the whole snapshot counts
    const Pixel grey = ToPixel(kLensBackground);
    std::vector<RowSpan> shown;
    for (int y = 0; y < snapshot.height(); ++y) {
        shown.clear();
        for (const Monitor& monitor : monitors) {
            const Rect area = monitor.area.offset(-origin.x, -origin.y);
            if (y >= area.top && y < area.bottom) shown.push_back({area.left, area.right});
        }
        std::sort(shown.begin(), shown.end(),
                  [](const RowSpan& a, const RowSpan& b) { return a.begin < b.begin; });
        Pixel* row = snapshot.row(y);
        int x = 0;
        for (const RowSpan& span : shown) {
            // A monitor may begin beyond the right edge; the min keeps the writes inside the row.
            for (; x < std::min(span.begin, snapshot.width()); ++x)
                row[x] = grey;
            // Overlapping monitors must not move x back, or shown pixels would be greyed.
            x = std::max(x, span.end);
        }
        for (; x < snapshot.width(); ++x)
            row[x] = grey;
    }
}

void TfrmDesktop::imgDesktopClick(Control&) {
    endPick();
}

void TfrmDesktop::handleEvent(const Event& event) {
    if (event.type == EventType::CloseRequested)
        endPick();
    else
        Form::handleEvent(event);
}

void TfrmDesktop::endPick() {
    picker_->SetPicking(false);
    picker_->EnablePickButton();
    close();
}

}  // namespace huevista
