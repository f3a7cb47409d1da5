#pragma once

// A one-shot timer on the application's message loop.

#include <functional>

namespace huevista {

class Application;

// Calls onTimer once, from the message loop, `milliseconds` after start. Each start
// takes a new id from the application, so an event of an earlier start that was on its
// way already is never taken for this one.
class Timer {
  public:
    explicit Timer(Application& application);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starts the timer, or starts it again from now when it runs.
    void start(int milliseconds);
    void stop();
    bool running() const { return id_ != 0; }

    std::function<void()> onTimer;

  private:
    friend class Application;
    void fire();

    Application* application_;
    int id_ = 0;  // the platform's timer while running
};

}  // namespace huevista
