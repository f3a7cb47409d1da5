#pragma once

#include "platform/platform.h"
#include "sampling/unDesktopForm.h"
#include "toolkit/application.h"
#include "ui/unHelpForm.h"
#include "ui/unMainForm.h"

namespace huevista {

inline constexpr const char* kApplicationTitle = "Norvale Huevista";

// The whole program on a platform, built in its start-up order: the title, then the
// main window (whose creation starts the tray icon and runs FormCreate), the overlay and
// the About window, both hidden.
class HuevistaApp {
  public:
    explicit HuevistaApp(Platform& platform);

    // Shows the main window when the tray component said so, and runs the message loop
    // until the main window closes.
    int run();

    Application application;
    TfrmMainForm frmMainForm;
    TfrmDesktop frmDesktop;
    TfrmHelp frmHelp;
};

}  // namespace huevista
