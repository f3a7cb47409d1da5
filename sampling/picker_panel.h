#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "readout/notations.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/shape.h"
#include "toolkit/track_bar.h"

namespace huevista {

class TfrmDesktop;

// The picking half of the main window: it freezes the screen under the overlay, shows
// each sample in the lens, the swatch and the nine fields, and owns the magnification.
// The window that derives from it lays out the controls and hands them over.
class PickerPanel : public Form {
  public:
    static constexpr int kScreenMargin = 60;  // from the screen's right and bottom edges
    static constexpr int kSettleMilliseconds = 50;

    using Form::Form;

    void setDesktopForm(TfrmDesktop& desktop) { desktop_ = &desktop; }

    void StartPicking();
    void ShowSample(int X, int Y, SampleColor color);
    void SetPicking(bool value) { FPicking = value; }
    void EnablePickButton();
    void DisablePickButton();
    void PaintLensFace();
    void RenderLens(int X, int Y);
    void tbZoomFactorChange(Control& sender);

    bool FPicking = false;
    std::uint8_t FZoomShift = 1;

  protected:
    // The lens takes its new size, showing what it showed.
    void dpiChanged() override;

    // The controls a pick fills, in the order the readouts are written: R, G, B,
    // Delphi, C++, HTML, H, S, L.
    struct PickControls {
        Image* lens;
        Shape* swatch;
        Button* pickButton;
        std::array<Edit*, 9> readouts;
    };
    void setPickControls(const PickControls& controls) { controls_ = controls; }
    // Brings the window back into view and to the front.
    virtual void ShowFromTray() = 0;

  private:
    PickControls controls_{};
    TfrmDesktop* desktop_ = nullptr;
    // What the lens last showed: where it looked in the snapshot, at which magnification;
    // none for the idle face.
    struct LensView {
        Point sample;
        unsigned zoomShift;
    };
    std::optional<LensView> lensView_;
};

}  // namespace huevista
