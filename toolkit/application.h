#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace huevista {

class Form;
class Timer;
class ToolTip;
class TrayIcon;

// The program's forms and its message loop. The first form created is the main form:
// closing it ends the loop. It owns the one tool tip that shows the controls' hints and
// the tray icon's, and runs the timers.
class Application {
  public:
    explicit Application(Platform& platform, std::string title = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Platform& platform() const { return *platform_; }
    // The application's title: what the system shows for the program as a whole.
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    Form* mainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    Form* findForm(WindowHandle handle) const;
    Form* modalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back().form; }

    // Runs the message loop until the main form closes. Returns the exit code.
    int run();
    // Handles every event that is waiting now, then returns.
    void processMessages();
    void terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }

    // Shows `form` and handles events until it hides. The forms shown when it opened take
    // no input meanwhile; one shown later (the overlay of a pick started by the hot key)
    // does.
    void runModal(Form& form);

    // The tray component that hears tray clicks and the main form being minimised.
    void setTrayIcon(TrayIcon* trayIcon) { trayIcon_ = trayIcon; }
    TrayIcon* trayIcon() const { return trayIcon_; }

    ToolTip& toolTip() const { return *toolTip_; }

    void dispatch(const Event& event);
    // Paints and presents every form with something invalid.
    void updateForms();

  private:
    friend class Form;
    friend class Timer;
    void addForm(Form& form);
    void removeForm(Form& form);
    bool blockedByModal(const Form& target) const;
    // A new platform timer for `timer`, and its id.
    int startTimer(Timer& timer, int milliseconds);
    void stopTimer(int id);
    void timerRan(int id);

    Platform* platform_;
    std::string title_;
    std::vector<Form*> forms_;
    struct ModalRun {
        Form* form;
        std::vector<Form*> blocked;  // shown when the modal form opened
    };
    std::vector<ModalRun> modalStack_;
    TrayIcon* trayIcon_ = nullptr;
    bool terminated_ = false;
    std::map<int, Timer*> timers_;  // by the id of their platform timer
    int lastTimerId_ = 0;
    // Last, so that it goes first: its timer leaves the timers above.
    std::unique_ptr<ToolTip> toolTip_;
};

}  // namespace huevista
