#pragma once

#include <vector>

#include "platform/monitors.h"
#include "readout/notations.h"
#include "toolkit/form.h"
#include "toolkit/image.h"

namespace huevista {

class Picker;

// Paints the parts of a snapshot of the virtual screen (its top-left at `origin`) that no
// monitor shows in the window's grey, so that they read as beyond the screen's edge.
void GreyOutsideMonitors(Bitmap& snapshot, Point origin, const std::vector<Monitor>& monitors);

// The overlay of a pick: a borderless window over the whole screen showing the frozen
// snapshot. Every pointer position on it is a sample; a click ends the pick.
class TfrmDesktop : public Form {
  public:
    TfrmDesktop(Application& application, Picker& picker);

    // The snapshot: the screen as it was when the pick began. The capture lands here
    // directly, and the window shows this very bitmap.
    Bitmap& snapshot() { return imgDesktop.picture(); }
    // Where the snapshot's top-left lies on the screen.
    Point snapshotOrigin() const { return origin_; }
    // Lays the overlay over the virtual screen, which the snapshot shows. Parts that no
    // monitor shows turn the window's grey, as beyond the screen's edge.
    void coverScreen(const Rect& screen, const std::vector<Monitor>& monitors);

    void imgDesktopMouseMove(Control& sender, Point at);
    void imgDesktopClick(Control& sender);
    // Closed from outside (the window manager, another program): the pick ends as a
    // click would end it, so a new one can start.
    void handleEvent(const Event& event) override;

    Image imgDesktop;

  protected:
    void paintArea(const Rect&) override {}  // the snapshot fills the window
    const Bitmap& content() const override { return imgDesktop.picture(); }

  private:
    void endPick();

    Picker* picker_;
    Point origin_;
    std::vector<Monitor> monitors_;
};

}  // namespace huevista
