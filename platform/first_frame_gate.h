#pragma once

// What a backend holds back that the program asked for before it showed its first window
// (the tray icon, and on X11 the hot key's grab): their round trips to the server or the
// shell need not delay that window's first frame. They are taken up once the frame is up,
// or at the first look at the events in a start that shows no window.

namespace huevista {

class FirstFrameGate {
  public:
    // No window shown yet: what is asked for now waits for the gate.
    bool beforeFirstWindow() const { return !windowShown_; }
    void windowShown() { windowShown_ = true; }
    // True when this is the first frame up. A frame presented before any window shows (a
    // window painted before it is shown) does not count.
    bool framePresented() {
        const bool first = windowShown_ && !framePresented_;
        framePresented_ = framePresented_ || windowShown_;
        return first;
    }
    // What waits may go now.
    bool open() const { return framePresented_ || !windowShown_; }

  private:
    bool windowShown_ = false;
    bool framePresented_ = false;
};

}  // namespace huevista
