/*
 * Registers the tray icon with its application, adds and removes it through the platform, and
 * turns clicks and minimising into a callback or a hidden main form.
 */
#include "toolkit/tray_icon.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

namespace huevista {

TrayIcon::TrayIcon(Application& application) : application_(&application) {
    application_->setTrayIcon(this);
}

// The application must outlive this object, since the destructor still calls into it.
TrayIcon::~TrayIcon() {
    application_->setTrayIcon(nullptr);
    if (iconVisible) application_->platform().removeTrayIcon();
}

bool TrayIcon::start() {
    // Without a tray host right now the backend keeps the icon and docks it later.
    if (iconVisible) docked_ = application_->platform().addTrayIcon(icon, hint);
    // Starts true, so without an onStartup handler the main form is shown.
    bool showMainForm = true;
    if (onStartup) onStartup(*this, showMainForm);
    return showMainForm;
}

void TrayIcon::ShowFromTray() {
    if (Form* main = application_->mainForm()) main->show();
}

void TrayIcon::HideToTray() {
    if (Form* main = application_->mainForm()) main->hide();
}

void TrayIcon::handleClick() {
    if (onClick) onClick(*this);
}

void TrayIcon::handleMinimize() {
    if (minimizeToTray) HideToTray();
}

}  // namespace huevista
