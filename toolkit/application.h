#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace huevista {

class Form;
class TrayIcon;

// The program's forms and its message loop. The first form created is the main form:
// closing it ends the loop.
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

    void dispatch(const Event& event);
    // Paints and presents every form with something invalid.
    void updateForms();

  private:
    friend class Form;
    void addForm(Form& form);
    void removeForm(Form& form);
    bool blockedByModal(const Form& target) const;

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
};

}  // namespace huevista
