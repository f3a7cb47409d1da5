// The backend's event queue: bursts collapse without reordering what the program sees.

#include <gtest/gtest.h>

#include <vector>

#include "platform/event_queue.h"

namespace huevista {
namespace {

Event Make(EventType type, WindowHandle window, Point position = {}) {
    Event event;
    event.type = type;
    event.window = window;
    event.position = position;
    return event;
}

// Takes events out in the order the program would see them, until pop says there are none. The
// queue is empty afterwards, so a test can push again and look at the new events alone.
std::vector<Event> Drain(EventQueue& queue) {
    std::vector<Event> events;
    for (Event event; queue.pop(event);)
        events.push_back(event);
    return events;
}

// Five pushes give four events: {2, 2} replaces {1, 1}, while the press between {3, 3} and {4, 4}
// keeps those two moves apart, so the press is still seen after the move that led to it.
TEST(BackendEventQueue, ConsecutiveMovesOfAWindowKeepTheLatest) {
    EventQueue queue;
    queue.push(Make(EventType::MouseMove, 1, {1, 1}));
    queue.push(Make(EventType::MouseMove, 1, {2, 2}));
    queue.push(Make(EventType::MouseMove, 2, {3, 3}));  // another window: kept
    queue.push(Make(EventType::MouseDown, 2, {3, 3}));
    queue.push(Make(EventType::MouseMove, 2, {4, 4}));  // after the press: kept
    const auto events = Drain(queue);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].position, (Point{2, 2}));
    EXPECT_EQ(events[1].position, (Point{3, 3}));
    EXPECT_EQ(events[2].type, EventType::MouseDown);
    EXPECT_EQ(events[3].position, (Point{4, 4}));
}

// Unlike moves, exposes merge across other events: the second one of window 1 joins the first,
// which keeps its place before the key press.
TEST(BackendEventQueue, OneExposePerWindowWhileQueued) {
    EventQueue queue;
    queue.push(Make(EventType::Exposed, 1));
    queue.push(Make(EventType::KeyDown, 1));
    queue.push(Make(EventType::Exposed, 1));
    queue.push(Make(EventType::Exposed, 2));
    auto events = Drain(queue);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, EventType::Exposed);
    EXPECT_EQ(events[1].type, EventType::KeyDown);
    EXPECT_EQ(events[2].window, 2u);
    // Once handed out, the next one counts again.
    queue.push(Make(EventType::Exposed, 1));
    EXPECT_EQ(Drain(queue).size(), 1u);
}

}  // namespace
}  // namespace huevista
