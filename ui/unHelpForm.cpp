#include "ui/unHelpForm.h"

#include <algorithm>

#include "resources/art.h"
#include "ui/main_form_layout.h"

namespace huevista {

using namespace main_layout;

namespace {

Rect At(int left, int top, int width, int height) {
    return Rect::FromSize({left, top}, {width, height});
}

FontSpec Verdana(int height, bool bold = false, bool italic = false, bool underline = false) {
    return {"Verdana", height, bold, italic, underline};
}

}  // namespace

Point CentredOnDesktop(Size screen, Size window) {
    return {std::max(0, (screen.width - window.width) / 2),
            std::max(0, (screen.height - window.height) / 2)};
}

TfrmHelp::TfrmHelp(Application& application)
    : Form(application, "frmHelp",
           {.caption = "frmHelp",
            .clientSize = {347, 201},
            // In front of the always-on-top panel it was opened from, as a dialog is.
            .kind = WindowKind::AlwaysOnTop,
            .color = kBackground,
            .font = kDefaultFont,
            .keyPreview = true,
            .inTaskbar = false}),
      brdFormBorder(*this, "brdFormBorder", At(0, 0, 347, 201), kBorderBand),
      RzLabel1(*this, "RzLabel1", At(0, 0, 26, 201), "  About Huevista", kStripPurple),
      RzLabel2(*this, "RzLabel2", At(104, 16, 161, 29), "Huevista"),
      RzLabel4(*this, "RzLabel4", At(40, 67, 290, 18), "Version 1.2"),
      // The two headings are a pixel wider than designed, so they fit at every scale.
      RzLabel5(*this, "RzLabel5", At(40, 112, 194, 13), "Product and company information"),
      RzURLLabel1(*this, "RzURLLabel1", At(56, 128, 165, 13), "www.norvale.example", kWebAddress),
      RzLabel6(*this, "RzLabel6", At(40, 146, 103, 13), "Technical Support"),
      RzURLLabel2(*this, "RzURLLabel2", At(56, 162, 191, 13), "support@norvale.example",
                  kSupportAddress),
      Image1(*this, "Image1", At(40, 8, 57, 57)),
      btnClose(*this, "btnClose", At(2, 4, 23, 23)),
      btnClose2(*this, "btnClose2", At(264, 148, 75, 25), "&Close") {
    RzLabel1.setFont(kStripFont);
    RzLabel2.setFont(Verdana(-24, true, true));
    RzLabel2.setTextColor(kStripPurple);
    RzLabel4.setFont(Verdana(-16, true));
    RzLabel5.setFont(Verdana(-11));
    RzLabel6.setFont(Verdana(-11));
    for (LinkLabel* link : {&RzURLLabel1, &RzURLLabel2}) {
        link->setFont(Verdana(-11, true, false, true));
        link->setUnvisitedColor(kStripPurple);
    }
    Image1.setPictureMaker(art::Logo);  // decoded when the window first shows
    Image1.setStretch(true);

    btnClose.setHint("Close Huevista");
    btnClose.setGlyphs(art::CloseGlyph(true), art::CloseGlyph(false));
    btnClose.setColor(kStripPurple);
    btnClose.setHighlightColor(kHighlight);
    btnClose.setHotTrack(kHotTrack, HotTrackStyle::Complement);
    btnClose2.setColor(kButtonFace);
    btnClose2.setHighlightColor(kHighlight);
    btnClose2.setHotTrack(kHotTrack, HotTrackStyle::Actual);

    btnClose.onClick = [this](Control& sender) { btnCloseClick(sender); };
    btnClose2.onClick = [this](Control& sender) { btnClose2Click(sender); };
    setTabOrder({&btnClose, &btnClose2});
    setDefaultButton(&btnClose2);
    setCancelButton(&btnClose2);
}

// Centred on the virtual screen; where no monitor shows the window's centre there (between
// monitors of different sizes, say), centred on the primary monitor instead.
Point TfrmHelp::firstPosition() {
    const Size size = clientSize();
    const Rect screen = platform().virtualScreen();
    const std::vector<Monitor> monitors = platform().monitors();
    Point at = CentredOnDesktop(screen.size(), size);
    at = {screen.left + at.x, screen.top + at.y};
    const Point centre{at.x + size.width / 2, at.y + size.height / 2};
    const Monitor* primary = PrimaryMonitor(monitors);
    if (OnAMonitor(monitors, centre) || primary == nullptr) return at;
    const Rect& area = primary->area;
    return {area.left + std::max(0, (area.width() - size.width) / 2),
            area.top + std::max(0, (area.height() - size.height) / 2)};
}

void TfrmHelp::showModal() {
    if (!shownBefore_) {
        moveTo(firstPosition());
        shownBefore_ = true;
    }
    setFocus(&btnClose);
    Form::showModal();
}

// The strip drags the window; its bounds are inclusive, so the column just right of it
// drags too. The close button on the strip has its own input and keeps its click.
HitTest TfrmHelp::WMNCHitTest(Point screenPoint) {
    const HitTest result = Form::hitTest(screenPoint);
    const Point topLeft = position();
    const bool onStrip = screenPoint.x >= topLeft.x &&
                         screenPoint.x <= topLeft.x + RzLabel1.width() &&
                         screenPoint.y >= topLeft.y && screenPoint.y <= topLeft.y + height();
    return onStrip ? HitTest::Caption : result;
}

void TfrmHelp::btnCloseClick(Control&) {
    close();
}

void TfrmHelp::btnClose2Click(Control&) {
    close();
}

}  // namespace huevista
