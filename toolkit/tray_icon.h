#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace huevista {

class Application;
class Form;

// The notification-area icon of an application: it stays from start-up to the end, can
// take the main form's place while that is hidden, and brings it back on a click.
class TrayIcon {
  public:
    explicit TrayIcon(Application& application);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    std::string hint;
    IconPainter icon;  // the picture, drawn at whatever size the tray asks for
    bool iconVisible = true;
    bool minimizeToTray = true;  // minimising the application hides it to the tray
    int cycleInterval = 0;       // the icon does not animate
    std::function<void(TrayIcon& sender)> onClick;
    // Asked once at start-up whether the main form is to be shown.
    std::function<void(TrayIcon& sender, bool& showMainForm)> onStartup;

    // Adds the icon when it is visible and asks onStartup; returns its answer.
    bool start();
    // Brings the main form back: visible, and the application in front.
    void ShowFromTray();
    // Hides the main form and its taskbar entry, leaving the icon.
    void HideToTray();

    bool docked() const { return docked_; }

    void handleClick();
    void handleMinimize();

  private:
    Application* application_;
    bool docked_ = false;
};

}  // namespace huevista
