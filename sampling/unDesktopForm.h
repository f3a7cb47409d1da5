#pragma once

#include "readout/notations.h"
#include "toolkit/form.h"
#include "toolkit/image.h"

namespace huevista {

class PickerPanel;

// The overlay of a pick: a borderless window over the whole screen showing the frozen
// snapshot. Every pointer position on it is a sample; a click ends the pick.
class TfrmDesktop : public Form {
  public:
    TfrmDesktop(Application& application, PickerPanel& panel);

    // The snapshot: the screen as it was when the pick began. The capture lands here
    // directly, and the window shows this very bitmap.
    Bitmap& snapshot() { return imgDesktop.picture(); }
    // Lays the overlay over the whole screen, `size` pixels from (0, 0).
    void coverScreen(Size size);

    void imgDesktopMouseMove(Control& sender, Point at);
    void imgDesktopClick(Control& sender);

    Image imgDesktop;

  protected:
    void paintArea(const Rect&) override {}  // the snapshot fills the window
    const Bitmap& content() const override { return imgDesktop.picture(); }

  private:
    PickerPanel* panel_;
};

}  // namespace huevista
