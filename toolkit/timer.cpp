/*
 * Holds at most one application timer at a time, with a nonzero id_ meaning that it runs.
 */
#include "toolkit/timer.h"

#include "toolkit/application.h"

namespace huevista {

Timer::Timer(Application& application) : application_(&application) {}

Timer::~Timer() {
    stop();
}

void Timer::start(int milliseconds) {
    stop();
    id_ = application_->startTimer(*this, milliseconds);
}

void Timer::stop() {
    if (id_ == 0) return;
    application_->stopTimer(id_);
    id_ = 0;
}

void Timer::fire() {
    // Cleared before the callback, so onTimer may call start() and keep the new id.
    id_ = 0;
    if (onTimer) onTimer();
}

}  // namespace huevista
