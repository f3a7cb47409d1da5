#pragma once

// Events translated from X and waiting for the program. Bursts collapse: only the latest
// pointer position matters, and one Expose repaints a whole window.

#include <deque>

#include "platform/x11/x11_xlib.h"

namespace huevista::x11 {

class EventQueue {
  public:
    void push(const Event& event) {
        if (!events_.empty() && event.type == EventType::MouseMove &&
            events_.back().type == EventType::MouseMove && events_.back().window == event.window) {
            events_.back() = event;
            return;
        }
        if (event.type == kExposeEvent)
            for (const Event& queued : events_)
                if (queued.type == kExposeEvent && queued.window == event.window) return;
        events_.push_back(event);
    }

    bool pop(Event& event) {
        if (events_.empty()) return false;
        event = events_.front();
        events_.pop_front();
        return true;
    }

    bool empty() const { return events_.empty(); }
    const Event& front() const { return events_.front(); }

  private:
    std::deque<Event> events_;
};

}  // namespace huevista::x11
