#pragma once

#include <string>

#include "sampling/picker.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/frame.h"
#include "toolkit/glyph_button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/rotated_label.h"
#include "toolkit/shape.h"
#include "toolkit/track_bar.h"
#include "toolkit/tray_icon.h"

namespace huevista {

class TfrmHelp;

// The program's one visible panel: the lens, the swatch, nine readout fields, the pick
// button, the magnification slider, the hot-key check box and, on the purple strip, the
// close, minimise and About buttons. A press anywhere on its own surface drags it.
class TfrmMainForm : public Form {
  public:
    static constexpr HotKey kPickHotKey{kControl | kShift, U'P'};
    static constexpr const char* kHotKeyTakenHint =
        "Ctrl+Shift+P is in use by another program. Check the box to try again.";
    static constexpr const char* kHotKeyNeedsFocusHint =
        "This desktop gives programs no system-wide keys: Ctrl+Shift+P works only while "
        "Huevista has the focus. To pick from anywhere, bind a key to \"huevista --pick\" "
        "in the desktop's settings.";
    static constexpr const char* kHotKeyByCommandHint =
        "This desktop gives programs no system-wide keys: bind a key to \"huevista --pick\" "
        "in its settings to pick from anywhere.";

    explicit TfrmMainForm(Application& application);

    // The other two windows, created after this one.
    void setHelpForm(TfrmHelp& help) { help_ = &help; }
    // The tray component's answer at start-up: whether to show the window.
    bool showAtStartup() const { return showAtStartup_; }

    void FormCreate();
    HitTest WMNCHitTest(Point screenPoint);
    void btnPickColorClick(Control& sender);
    void btnCloseClick(Control& sender);
    void btnMinimizeClick(Control& sender);
    void btnHelpClick(Control& sender);
    void edSelectClick(Control& sender);
    void cbHotKeyClick(Control& sender);
    void CoolTrayIconClick(TrayIcon& sender);
    void CoolTrayIconStartup(TrayIcon& sender, bool& showMainWindow);
    bool RegisterPickHotKey();
    void UnregisterPickHotKey();
    // The check box and its hint for a key that is ours, or is not.
    void ShowHotKeyState(bool registered);
    void ShowFromTray();
    void StartPicking() { picker.StartPicking(); }
    void tbZoomFactorChange(Control& sender);

    // The message procedure: the hot key starts a pick, then the usual handling runs.
    void handleEvent(const Event& event) override;
    HitTest hitTest(Point screenPoint) override { return WMNCHitTest(screenPoint); }

    // In layout order: later controls lie over earlier ones.
    Frame brdFormBorder;
    Image imgZoom;
    Label Label1, Label2, Label3, Label4, Label5, Label6;
    Label Label7, Label8, Label9, Label10, Label11, Label12;
    Shape shColor;
    RotatedLabel RzLabel1;
    Image imgZoomLabel;
    Label RzLabel3, RzLabel4, RzLabel5, RzLabel6, RzLabel7;
    Button btnPickColor;
    Edit edHTML, edC, edDelphi, edBlue, edGreen, edRed, edH, edS, edL;
    CheckBox cbHotKey;
    GlyphButton btnMinimize, btnClose;
    TrackBar tbZoomFactor;
    GlyphButton btnHelp;
    TrayIcon CoolTrayIcon;
    // The pick: it drives the lens, the swatch, the fields and the pick button above.
    Picker picker;

  protected:
    void dpiChanged() override { picker.DpiChanged(); }

  private:
    void styleControls();
    void connectHandlers();
    void setUpTrayIcon();

    TfrmHelp* help_ = nullptr;
    bool showAtStartup_ = true;
};

}  // namespace huevista
