#pragma once

#include <optional>

#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/frame.h"
#include "toolkit/glyph_button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/link_label.h"
#include "toolkit/rotated_label.h"

namespace huevista {

// The About window: the program's name, version and two links. Shown modally; dragged
// by its purple strip; closed by either button, Esc or Enter.
class TfrmHelp : public Form {
  public:
    static constexpr const char* kWebAddress = "https://www.norvale.example/huevista";
    static constexpr const char* kSupportAddress = "mailto:support@norvale.example";

    explicit TfrmHelp(Application& application);

    // The first showing centres the window on the virtual screen; later ones keep the
    // place it was closed at.
    void showModal();

    HitTest WMNCHitTest(Point screenPoint);
    HitTest hitTest(Point screenPoint) override { return WMNCHitTest(screenPoint); }
    void btnCloseClick(Control& sender);
    void btnClose2Click(Control& sender);

    Frame brdFormBorder;
    RotatedLabel RzLabel1;
    Label RzLabel2, RzLabel4, RzLabel5;
    LinkLabel RzURLLabel1;
    Label RzLabel6;
    LinkLabel RzURLLabel2;
    Image Image1;
    GlyphButton btnClose;
    Button btnClose2;

  private:
    Point firstPosition();

    bool shownBefore_ = false;
};

// Where a window of `size` first shows on a virtual screen of `screen`: centred, each
// half rounded toward zero, never above or left of the screen's origin.
Point CentredOnDesktop(Size screen, Size window);

}  // namespace huevista
