/*
 * Keeps a one-shot deadline that due() arms and later reports, and that waitLimit() shortens waits
 * to meet; SettleFonts does the font work.
 */
#include "platform/text/first_frame_settle.h"

#include <malloc.h>

#include <algorithm>

namespace huevista {

bool FirstFrameSettle::due() {
    if (!presented_ || settled_) return false;
    const Clock::time_point now = Clock::now();
    if (!at_) at_ = now + kDelay;
    if (now < *at_) return false;
    settled_ = true;
    return true;
}

int FirstFrameSettle::waitLimit(int timers) const {
    if (settled_ || !at_) return timers;
    // Rounded up: 0.4 ms left gives 1, where 0 would end the wait before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*at_ - Clock::now());
    const int settle = static_cast<int>(std::max<long long>(left.count(), 0));
    return timers < 0 ? settle : std::min(timers, settle);
}

void SettleFonts(FreeTypeTextEngine& text, EventQueue& queue) {
    if (text.confirmFonts()) {
        Event changed;
        changed.type = EventType::FontsChanged;
        queue.push(changed);
    }
    // Comes before the trim, so that memory freed here can go back too.
    text.releaseFontLookup();
    malloc_trim(0);
}

}  // namespace huevista
