#pragma once

// Events a backend has translated and the program has not taken yet. Bursts collapse:
// only the latest pointer position matters, and one Expose repaints a whole window.

#include <deque>

#include "platform/platform.h"

namespace huevista {

class EventQueue {
  public:
    void push(const Event& event) {
        if (!events_.empty() && event.type == EventType::MouseMove &&
            events_.back().type == EventType::MouseMove && events_.back().window == event.window) {
            events_.back() = event;
            return;
        }
        if (event.type == EventType::Exposed)
            for (const Event& queued : events_)
                if (queued.type == EventType::Exposed && queued.window == event.window) return;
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

}  // namespace huevista
