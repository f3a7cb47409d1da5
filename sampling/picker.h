#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// The pick, for the main window that owns it: it freezes the screen under the overlay,
// shows each sample in the lens, the swatch and the nine fields, and owns the
// magnification. It drives the window's controls, handed over by reference, and calls
// back to bring the window into view.
class Picker {
  public:
    static constexpr int kScreenMargin = 60;  // from the screen's right and bottom edges
    static constexpr int kSettleMilliseconds = 50;

    // The controls a pick fills; the notations in the order FormatColorNotations writes
    // them: R, G, B, Delphi, C++, HTML.
    struct Controls {
        Image& lens;
        Shape& swatch;
        Button& pickButton;
        std::array<Edit*, 6> notations;
        Edit& hue;
        Edit& saturation;
        Edit& lightness;
    };

    Picker(Form& panel, const Controls& controls, std::function<void()> showPanel);

    void setDesktopForm(TfrmDesktop& desktop) { desktop_ = &desktop; }

    void StartPicking();
    void ShowSample(int X, int Y, SampleColor color);
    void SetPicking(bool value) { FPicking = value; }
    void EnablePickButton();
    void DisablePickButton();
    void PaintLensFace();
    void RenderLens(int X, int Y);
    void SetZoomShift(int position);
    // The lens takes the panel's new size, showing what it showed.
    void DpiChanged();

    bool FPicking = false;
    std::uint8_t FZoomShift = 1;

  private:
    Form& panel_;
    Controls controls_;
    std::function<void()> showPanel_;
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
