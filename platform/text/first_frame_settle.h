#pragma once

// The moment a program's first frame has had its time to reach the screen: the fonts
// drawn with their expected faces are confirmed then, and what only the start needed is
// given back. A backend tells it when the frame is up, asks whether it is due each time
// it would wait, and bounds its wait by it.

#include <chrono>
#include <optional>

#include "platform/event_queue.h"
#include "platform/text/freetype_text.h"

namespace huevista {

class FirstFrameSettle {
  public:
    // One frame of a 60 Hz display: the server and a compositor put the first frame up
    // first, on a busy machine too.
    static constexpr std::chrono::milliseconds kDelay{17};

    // The first frame has gone to the display server.
    void framePresented() { presented_ = true; }
    // True once, when the program would wait and the frame has had its time: the clock
    // starts at the first such wait.
    bool due();
    // How long a wait may block: `timers` (-1: no limit), or less, until the settling.
    int waitLimit(int timers) const;

  private:
    using Clock = std::chrono::steady_clock;
    bool presented_ = false;
    bool settled_ = false;
    std::optional<Clock::time_point> at_;
};

// Confirms the fonts drawn with expected faces (a FontsChanged event when one now draws
// with another face), lets go of the font configuration (a font asked for later loads it
// again) and gives the memory freed back to the system.
void SettleFonts(FreeTypeTextEngine& text, EventQueue& queue);

}  // namespace huevista
