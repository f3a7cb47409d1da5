#include "app/huevista_app.h"

namespace huevista {

HuevistaApp::HuevistaApp(Platform& platform)
    : application(platform, kApplicationTitle),
      frmMainForm(application),
      frmDesktop(application, frmMainForm),
      frmHelp(application) {
    frmMainForm.setDesktopForm(frmDesktop);
    frmMainForm.setHelpForm(frmHelp);
}

int HuevistaApp::run() {
    if (frmMainForm.showAtStartup()) frmMainForm.show();
    return application.run();
}

}  // namespace huevista
