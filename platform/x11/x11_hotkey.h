#pragma once

// System-wide hot keys: passive key grabs on the root window.

#include <map>
#include <memory>
#include <vector>

#include "platform/event_queue.h"
#include "platform/x11/x11_connection.h"

namespace huevista::x11 {

class HotKeys {
  public:
    explicit HotKeys(std::shared_ptr<Connection> connection);
    ~HotKeys();
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    bool registerKey(WindowHandle window, HotKey key);
    void unregisterKey(WindowHandle window);
    // A press of a grabbed key, or a keyboard mapping change; true when it was one.
    bool handle(XEvent& event, EventQueue& queue);

  private:
    struct Grab {
        HotKey key;
        KeyCode code = 0;
        unsigned int modifiers = 0;
        std::vector<unsigned int> locks;  // the lock combinations grabbed with it
    };

    bool grab(Grab& grab);
    void ungrab(const Grab& grab);
    void regrabAll();
    bool isMappingChange(const XEvent& event) const;
    void refreshMapping(XEvent& event);
    // Every combination of the lock modifiers, which must not stop the hot key.
    std::vector<unsigned int> lockCombinations() const;

    std::shared_ptr<Connection> connection_;
    Display* display_;
    std::map<WindowHandle, Grab> grabs_;
    int xkbEventBase_ = -1;  // XKB's event code, or -1 without XKB
};

}  // namespace huevista::x11
