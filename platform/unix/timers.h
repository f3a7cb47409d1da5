#pragma once

// The platform's timers on Linux: deadlines on the steady clock. The wait for events
// blocks in poll() no longer than the earliest of them, and the due ones are queued as
// Timer events.

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "platform/event_queue.h"

namespace huevista {

class Timers {
  public:
    void set(int id, int milliseconds) {
        due_[id] = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    }

    void kill(int id) { due_.erase(id); }

    // How long a wait may block: -1 without timers, 0 when one is due.
    int millisecondsToNext() const {
        if (due_.empty()) return -1;
        Clock::time_point next = Clock::time_point::max();
        for (const auto& [id, at] : due_)
            next = std::min(next, at);
        // Rounded up: a wait that wakes a little early would only wait again.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        return static_cast<int>(std::max<long long>(left.count(), 0));
    }

    // Queues a Timer event for each timer that is due, the earliest first.
    void queueDue(EventQueue& queue) {
        const Clock::time_point now = Clock::now();
        std::vector<std::pair<Clock::time_point, int>> due;
        for (const auto& [id, at] : due_)
            if (at <= now) due.emplace_back(at, id);
        std::sort(due.begin(), due.end());
        for (const auto& [at, id] : due) {
            due_.erase(id);
            Event event;
            event.type = EventType::Timer;
            event.timer = id;
            queue.push(event);
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::map<int, Clock::time_point> due_;
};

}  // namespace huevista
