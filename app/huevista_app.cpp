/*
 * Builds the forms on one shared Application, links them, then runs its message loop.
 */
#include "app/huevista_app.h"

namespace huevista {

HuevistaApp::HuevistaApp(Platform& platform)
    : application(platform, kApplicationTitle),
      frmMainForm(application),
      frmDesktop(application, frmMainForm.picker),
      frmHelp(application) {
    // The overlay's constructor takes the picker, so the link back must wait until here.
    frmMainForm.picker.setDesktopForm(frmDesktop);
    frmMainForm.setHelpForm(frmHelp);
}

int HuevistaApp::run() {
    if (frmMainForm.showAtStartup()) frmMainForm.show();
    return application.run();
}

}  // namespace huevista
