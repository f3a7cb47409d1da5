/*
 * Builds the main panel and routes input between its controls, the tray icon and the picker. The
 * constructor lays out and styles the controls, connects their handlers, starts the tray icon and
 * then runs FormCreate, which readies the picker and claims the hot key. The pick button and the
 * hot-key event both go through StartPicking, and slider changes reach the picker as a zoom shift.
 * ShowFromTray serves both the tray click and the picker's callback.
 */
#include "ui/unMainForm.h"

#include "resources/art.h"
#include "toolkit/application.h"
#include "ui/main_form_layout.h"
#include "ui/unHelpForm.h"

namespace huevista {

using namespace main_layout;

namespace {

// Takes a size rather than right and bottom edges: At(40, 235, 11, 13) spans x 40 to 51 and y 235
// to 248.
Rect At(int left, int top, int width, int height) {
    return Rect::FromSize({left, top}, {width, height});
}

}  // namespace

// Members are built in the header's declaration order, whatever the order here. The picker has to
// stay last there, because it is handed controls that must already exist.
TfrmMainForm::TfrmMainForm(Application& application)
    : Form(application, "frmMainForm",
           {.caption = "Huevista",
            .position = {380, 173},
            .clientSize = {172, 434},
            .kind = WindowKind::AlwaysOnTop,
            .color = kBackground,
            .font = kDefaultFont}),
      brdFormBorder(*this, "brdFormBorder", At(0, 0, 172, 434), kBorderBand),
      imgZoom(*this, "imgZoom", At(28, 5, 140, 140)),
      // Some boxes are a few pixels wider than the texts' 96-dpi design: hinted to whole
      // pixels, our fonts run wider at some scales. Each grows to the right only, into
      // space no other control uses.
      Label1(*this, "Label1", At(40, 235, 11, 13), "R:"),
      Label2(*this, "Label2", At(40, 255, 12, 13), "G:"),
      Label3(*this, "Label3", At(40, 276, 11, 13), "B:"),
      Label4(*this, "Label4", At(40, 302, 35, 13), "Delphi:"),
      Label5(*this, "Label5", At(40, 326, 25, 13), "C++:"),
      Label6(*this, "Label6", At(40, 350, 35, 13), "HTML:"),
      Label7(*this, "Label7", At(104, 235, 11, 13), "H:"),
      Label8(*this, "Label8", At(104, 255, 11, 13), "S:"),
      Label9(*this, "Label9", At(104, 276, 10, 13), "L:"),
      Label10(*this, "Label10", At(158, 235, 10, 13), "%"),
      Label11(*this, "Label11", At(158, 254, 10, 13), "%"),
      Label12(*this, "Label12", At(158, 276, 10, 13), "%"),
      shColor(*this, "shColor", At(40, 192, 121, 30), kSwatchOutline, colors::kWhite),
      RzLabel1(*this, "RzLabel1", At(0, 0, 26, 433), "  Huevista  v1.2", kStripPurple),
      imgZoomLabel(*this, "imgZoomLabel", At(29, 159, 20, 20)),
      RzLabel3(*this, "RzLabel3", At(56, 148, 8, 13), "2"),
      RzLabel4(*this, "RzLabel4", At(80, 148, 8, 13), "4"),
      RzLabel5(*this, "RzLabel5", At(104, 148, 8, 13), "8"),
      RzLabel6(*this, "RzLabel6", At(123, 148, 15, 13), "16"),
      RzLabel7(*this, "RzLabel7", At(147, 148, 15, 13), "32"),
      btnPickColor(*this, "btnPickColor", At(56, 376, 75, 25), "&Pick color"),
      edHTML(*this, "edHTML", At(80, 347, 81, 21)),
      edC(*this, "edC", At(80, 323, 81, 21)),
      edDelphi(*this, "edDelphi", At(80, 299, 81, 21)),
      edBlue(*this, "edBlue", At(56, 271, 33, 21)),
      edGreen(*this, "edGreen", At(56, 251, 33, 21)),
      edRed(*this, "edRed", At(56, 231, 33, 21)),
      edH(*this, "edH", At(120, 231, 33, 21)),
      edS(*this, "edS", At(120, 251, 33, 21)),
      edL(*this, "edL", At(120, 271, 33, 21)),
      cbHotKey(*this, "cbHotKey", At(40, 408, 127, 17), "HotKey (Ctrl+Shift+P)"),
      btnMinimize(*this, "btnMinimize", At(2, 30, 23, 23)),
      btnClose(*this, "btnClose", At(2, 4, 23, 23)),
      tbZoomFactor(*this, "tbZoomFactor", At(51, 160, 113, 22), 1, 5),
      btnHelp(*this, "btnHelp", At(2, 56, 23, 23)),
      CoolTrayIcon(application),
      picker(*this,
             {imgZoom,
              shColor,
              btnPickColor,
              {&edRed, &edGreen, &edBlue, &edDelphi, &edC, &edHTML},
              edH,
              edS,
              edL},
             [this] { ShowFromTray(); }) {
    styleControls();
    connectHandlers();
    setTabOrder({&btnPickColor, &edHTML, &edC, &edDelphi, &edBlue, &edGreen, &edRed, &edH, &edS,
                 &edL, &cbHotKey, &btnMinimize, &btnClose, &tbZoomFactor, &btnHelp});
    setDefaultButton(&btnPickColor);
    // The tray component starts while the window's layout loads, before FormCreate.
    setUpTrayIcon();
    FormCreate();
}

void TfrmMainForm::styleControls() {
    RzLabel1.setFont(kStripFont);
    for (Label* scale : {&RzLabel3, &RzLabel4, &RzLabel5, &RzLabel6, &RzLabel7})
        scale->setFont(kScaleFont);
    shColor.setHint("Current color preview");
    imgZoomLabel.setPicture(art::ZoomPicture());
    imgZoomLabel.setStretch(true);
    imgZoomLabel.setHint("Drag to set magnification factor");

    btnPickColor.setColor(kButtonFace);
    btnPickColor.setHighlightColor(kHighlight);
    btnPickColor.setHotTrack(kHotTrack, HotTrackStyle::Actual);

    for (Edit* field : {&edHTML, &edC, &edDelphi, &edBlue, &edGreen, &edRed, &edH, &edS, &edL}) {
        field->setFrameColor(kSwatchOutline);
        field->setFocusColor(kFieldFocus);
    }

    // Only a provisional tick: FormCreate registers the key later, and ShowHotKeyState then sets
    // the box to the real outcome.
    cbHotKey.setChecked(true);
    cbHotKey.setFrameColor(kSwatchOutline);
    cbHotKey.setHighlightColor(kCheckHighlight);
    cbHotKey.setHotTrack(kHotTrack, HotTrackStyle::Actual);

    const struct {
        GlyphButton* button;
        const char* hint;
        Glyph (*glyph)(bool);
    } glyphButtons[] = {{&btnMinimize, "Minimize to taskbar", art::MinimizeGlyph},
                        {&btnClose, "Close Huevista", art::CloseGlyph},
                        {&btnHelp, "About...", art::HelpGlyph}};
    // Each glyph function is called twice, with true and with false, for the two pictures
    // setGlyphs takes.
    for (const auto& entry : glyphButtons) {
        entry.button->setHint(entry.hint);
        entry.button->setGlyphs(entry.glyph(true), entry.glyph(false));
        entry.button->setColor(kStripPurple);
        entry.button->setHighlightColor(kHighlight);
        entry.button->setHotTrack(kHotTrack, HotTrackStyle::Complement);
    }

    tbZoomFactor.setHint("Drag to change magnification factor");
    // With the slider at x 51 and 113 wide, this offset puts the ticks at 61, 84, 107, 130 and 153
    // on the unscaled form, beneath the labels 2 to 32. Changing the offset or the slider's bounds
    // means moving the labels too.
    tbZoomFactor.setTrackOffset(10);
    tbZoomFactor.setTrackWidth(4);
}

// The lambdas hold this, which works because the controls that keep them are members of this form.
void TfrmMainForm::connectHandlers() {
    btnPickColor.onClick = [this](Control& sender) { btnPickColorClick(sender); };
    btnClose.onClick = [this](Control& sender) { btnCloseClick(sender); };
    btnMinimize.onClick = [this](Control& sender) { btnMinimizeClick(sender); };
    btnHelp.onClick = [this](Control& sender) { btnHelpClick(sender); };
    cbHotKey.onClick = [this](Control& sender) { cbHotKeyClick(sender); };
    tbZoomFactor.onChange = [this](Control& sender) { tbZoomFactorChange(sender); };
    for (Edit* field : {&edHTML, &edC, &edDelphi, &edBlue, &edGreen, &edRed, &edH, &edS, &edL})
        field->onClick = [this](Control& sender) { edSelectClick(sender); };
}

// The hint, picture and onStartup must be set before start(), which passes the first two to the
// platform and calls the third before it returns.
void TfrmMainForm::setUpTrayIcon() {
    CoolTrayIcon.hint = "Norvale Huevista";
    CoolTrayIcon.icon = art::ProgramIcon;
    CoolTrayIcon.onClick = [this](TrayIcon& sender) { CoolTrayIconClick(sender); };
    CoolTrayIcon.onStartup = [this](TrayIcon& sender, bool& show) {
        CoolTrayIconStartup(sender, show);
    };
    showAtStartup_ = CoolTrayIcon.start();
}

void TfrmMainForm::FormCreate() {
    picker.PaintLensFace();
    picker.SetPicking(false);
    // The slider begins at its minimum, 1, without running onChange, so the matching shift is set
    // here directly.
    picker.FZoomShift = 1;
    RegisterPickHotKey();
}

// The form's own surface drags the window: labels, the lens, the swatch, the strip.
// Buttons, fields, the check box and the slider never get here.
HitTest TfrmMainForm::WMNCHitTest(Point screenPoint) {
    // The call names Form explicitly: this class's hitTest override calls WMNCHitTest, so a plain
    // hitTest would recurse without end.
    const HitTest result = Form::hitTest(screenPoint);
    return result == HitTest::Client ? HitTest::Caption : result;
}

void TfrmMainForm::handleEvent(const Event& event) {
    if (event.type == EventType::HotKey) StartPicking();
    // Unticks the box even if an earlier registration had reported success.
    if (event.type == EventType::HotKeyTaken) ShowHotKeyState(false);
    Form::handleEvent(event);
}

void TfrmMainForm::btnPickColorClick(Control&) {
    StartPicking();
}

void TfrmMainForm::btnCloseClick(Control&) {
    close();
}

void TfrmMainForm::btnMinimizeClick(Control&) {
    // Hides the form directly, without the minimizeToTray check that handleMinimize makes.
    CoolTrayIcon.HideToTray();
}

void TfrmMainForm::btnHelpClick(Control&) {
    // help_ stays null until setHelpForm is called, and a click before then does nothing.
    if (help_ != nullptr) help_->showModal();
}

void TfrmMainForm::tbZoomFactorChange(Control& sender) {
    // The cast holds because only tbZoomFactor is connected to this handler. Positions 1 to 5
    // stand under the labels 2, 4, 8, 16 and 32, each label being two to the power of its
    // position.
    picker.SetZoomShift(static_cast<TrackBar&>(sender).position());
}

void TfrmMainForm::edSelectClick(Control& sender) {
    // connectHandlers attaches this handler to Edit fields only, which the cast relies on.
    // Selecting everything first makes the copy take the whole text.
    Edit& field = static_cast<Edit&>(sender);
    field.selectAll();
    field.copySelection();
}

void TfrmMainForm::cbHotKeyClick(Control&) {
    // If registration fails, ShowHotKeyState clears the tick again, so the next click on the box
    // makes another attempt.
    if (cbHotKey.checked())
        RegisterPickHotKey();
    else
        UnregisterPickHotKey();
}

// The check box shows whether the key really is ours: another program may hold it.
bool TfrmMainForm::RegisterPickHotKey() {
    const bool registered = platform().registerHotKey(handle(), kPickHotKey);
    ShowHotKeyState(registered);
    return registered;
}

void TfrmMainForm::ShowHotKeyState(bool registered) {
    cbHotKey.setChecked(registered);
    // The hint depends on how far the desktop lets a hot key reach. An empty hint after success
    // also clears an earlier message that the key was taken; under CommandOnly the same hint is
    // shown whether or not registration succeeded.
    switch (platform().hotKeyReach()) {
        case HotKeyReach::Everywhere:
            cbHotKey.setHint(registered ? "" : kHotKeyTakenHint);
            break;
        case HotKeyReach::WithFocus:
            cbHotKey.setHint(registered ? kHotKeyNeedsFocusHint : kHotKeyTakenHint);
            break;
        case HotKeyReach::CommandOnly:
            cbHotKey.setHint(kHotKeyByCommandHint);
            break;
    }
}

void TfrmMainForm::UnregisterPickHotKey() {
    platform().unregisterHotKey(handle());
    // Only the hint is reset here; when this runs from cbHotKeyClick the box is already unticked.
    cbHotKey.setHint("");
}

void TfrmMainForm::CoolTrayIconClick(TrayIcon&) {
    ShowFromTray();
}

void TfrmMainForm::CoolTrayIconStartup(TrayIcon&, bool& showMainWindow) {
    // The answer travels back through the reference: start() returns it and setUpTrayIcon stores
    // it in showAtStartup_.
    showMainWindow = true;
}

void TfrmMainForm::ShowFromTray() {
    CoolTrayIcon.ShowFromTray();
}

}  // namespace huevista
