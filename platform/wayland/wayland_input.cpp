#include "platform/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/unix/keysyms.h"
#include "platform/wayland/placement.h"

namespace huevista::wayland {

namespace {

// Side buttons and others become NoButton, for which Button pushes no event.
MouseButton ButtonOf(std::uint32_t button) {
    switch (button) {
        case BTN_LEFT:
            return MouseButton::Left;
        case BTN_RIGHT:
            return MouseButton::Right;
        case BTN_MIDDLE:
            return MouseButton::Middle;
        default:
            return MouseButton::NoButton;
    }
}

}  // namespace

Input::Input(wl_seat* seat, Windows& windows, Cursor& cursor, EventQueue& queue)
    : seat_(seat), windows_(windows), cursor_(cursor), queue_(queue) {
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // The second entry takes the seat's name, which is not used. The listener is static because
    // libwayland keeps a pointer to it.
    static const wl_seat_listener listener = {&Input::Capabilities,
                                              [](void*, wl_seat*, const char*) {}};
    // Without a seat no pointer or keyboard is ever created, and the other methods have to work
    // with both null.
    if (seat_ != nullptr) wl_seat_add_listener(seat_, &listener, this);
}

// The seat is only borrowed and is not destroyed here.
Input::~Input() {
    if (pointer != nullptr) wl_pointer_destroy(pointer);
    if (keyboard != nullptr) wl_keyboard_destroy(keyboard);
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    if (xkb_ != nullptr) xkb_context_unref(xkb_);
}

// Sent at the start and again whenever the seat gains or loses a device, so each device is
// compared with what is already held: created once when it appears, destroyed when it goes.
void Input::Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* self = static_cast<Input*>(data);
    // Everything a version 5 seat sends; scrolling is of no use to the program.
    static const wl_pointer_listener pointerListener = {
        .enter = &Input::Enter,
        .leave = &Input::Leave,
        .motion = &Input::Motion,
        .button = &Input::Button,
        .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
        .frame = [](void*, wl_pointer*) {},
        .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
        .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
        .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    };
    // The order is that of the protocol's events. The last entry receives the repeat rate and is
    // ignored: repeating is left to the client in Wayland, so a held key gives one KeyDown.
    static const wl_keyboard_listener keyboardListener = {
        &Input::Keymap,        &Input::KeyboardEnter,
        &Input::KeyboardLeave, &Input::Key,
        &Input::Modifiers,     [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
    };
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (hasPointer && self->pointer == nullptr) {
        self->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->pointer, &pointerListener, self);
    } else if (!hasPointer && self->pointer != nullptr) {
        wl_pointer_destroy(self->pointer);
        self->pointer = nullptr;
    }
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && self->keyboard == nullptr) {
        self->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard, &keyboardListener, self);
    } else if (!hasKeyboard && self->keyboard != nullptr) {
        wl_keyboard_destroy(self->keyboard);
        self->keyboard = nullptr;
    }
}

// over_ must be set first, as its origin and scale turn the surface position into a program
// position. wl_fixed_t counts in 256ths: 2560 is 10.0.
void Input::pointerAt(wl_fixed_t x, wl_fixed_t y) {
    pointer_ =
        SurfaceToProgram(wl_fixed_to_double(x), wl_fixed_to_double(y), over_.origin, over_.scale);
    pointerWindow_ = over_.window;
}

Event Input::mouseEvent(EventType type) const {
    Event event;
    event.type = type;
    event.window = over_.window;
    event.screenPosition = pointer_;
    // The bounds are where the window is now, which during a drag may differ from over_.origin.
    // With the pointer at (130, 250) and the window at (100, 200), the position is (30, 50).
    const Rect bounds = windows_.bounds(over_.window);
    event.position = {pointer_.x - bounds.left, pointer_.y - bounds.top};
    event.modifiers = modifiers();
    return event;
}

void Input::Enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                  wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<Input*>(data);
    // Kept even if the surface is not ours, and needed by setShape, which may change the cursor
    // long after this event.
    self->enterSerial_ = serial;
    const auto hit = self->windows_.find(surface);
    // A surface that windows_ does not know gives window 0, which makes the other pointer handlers
    // ignore it.
    self->over_ = hit ? *hit : Windows::Hit{};
    self->overSurface_ = surface;
    if (self->over_.window == 0) return;
    const auto shape = self->shapes_.find(self->over_.window);
    // The cursor is undefined after an enter until the client sets it, so it is set each time, as
    // an arrow unless setShape chose otherwise.
    self->cursor_.show(pointer, serial,
                       shape != self->shapes_.end() ? shape->second : PointerShape::Arrow,
                       self->over_.scale);
    self->pointerAt(x, y);
    // An enter carries a position and no motion need follow it, so the program is told of the move
    // here.
    self->queue_.push(self->mouseEvent(EventType::MouseMove));
}

void Input::dragTo() {
    // With a grab offset of (10, 5) and the pointer at (310, 205), the window goes to (300, 200).
    const Point topLeft{pointer_.x - grab_.x, pointer_.y - grab_.y};
    if (topLeft != windows_.position(dragging_))
        windows_.move(dragging_, topLeft, queue_, /*keepSurface=*/true);
}

void Input::setShape(WindowHandle window, PointerShape shape) {
    const auto known = shapes_.find(window);
    // The program may ask for the same shape on every move; nothing is sent to the compositor
    // then.
    if (known != shapes_.end() && known->second == shape) return;
    // Remembered even when the pointer is elsewhere, for the next Enter to use.
    shapes_[window] = shape;
    if (pointer != nullptr && over_.window == window)
        cursor_.show(pointer, enterSerial_, shape, over_.scale);
}

void Input::Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    auto* self = static_cast<Input*>(data);
    // mouseEvent reads over_, so the event is built before over_ is cleared. During a drag the
    // window is not told that the pointer left.
    if (self->over_.window != 0 && self->dragging_ == 0)
        self->queue_.push(self->mouseEvent(EventType::MouseLeave));
    self->over_ = {};
    self->overSurface_ = nullptr;
}

void Input::Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<Input*>(data);
    if (self->over_.window == 0) return;
    self->pointerAt(x, y);
    // While dragging, the window moves instead of getting MouseMove events.
    if (self->dragging_ != 0) {
        self->dragTo();
        return;
    }
    self->queue_.push(self->mouseEvent(EventType::MouseMove));
}

void Input::Button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                   std::uint32_t button, std::uint32_t state) {
    auto* self = static_cast<Input*>(data);
    self->serial_ = serial;
    self->buttonDown_ = state == WL_POINTER_BUTTON_STATE_PRESSED;
    // Checked before over_, so the drag ends even if the pointer is over none of our windows. The
    // release of any button ends it, and the program gets no MouseUp for it.
    if (state == WL_POINTER_BUTTON_STATE_RELEASED && self->dragging_ != 0) {
        self->endDrag();
        return;
    }
    if (self->over_.window == 0) return;
    Event event = self->mouseEvent(state == WL_POINTER_BUTTON_STATE_PRESSED ? EventType::MouseDown
                                                                            : EventType::MouseUp);
    event.button = ButtonOf(button);
    if (event.button != MouseButton::NoButton) self->queue_.push(event);
}

// While the button is down, sway gives pointer positions relative to where the surface was
// when it went down (the grab's reference), not where it has been moved since: the
// surface's origin stays that of the press until the release, and the window follows the
// pointer without running away from it.
// A surface belongs to one output, and a new one would get positions relative to where
// the compositor had it when the pointer entered, which the program cannot know while the
// window moves: the window keeps its surface until the release, even over another output
// (which does not show it meanwhile), and goes to that output then.
//
// The program starts the drag when it handles the press, by which time the pointer may
// have moved on, and even come up again (events come in batches): the window catches up
// with the pointer at once, and a drag whose button is already up ends there.
void Input::beginDrag(WindowHandle window, Point screenPoint) {
    // The grab is the pressed point relative to the window: (130, 210) on a window at (100, 200)
    // gives (30, 10), which dragTo then keeps constant.
    const Rect bounds = windows_.bounds(window);
    dragging_ = window;
    grab_ = {screenPoint.x - bounds.left, screenPoint.y - bounds.top};
    // pointer_ counts only if it was last seen over this same window; otherwise it says nothing
    // about how far this drag has come.
    if (pointerWindow_ == window && pointer_ != screenPoint) dragTo();
    // That release was handled while dragging_ was still 0, so no later event would end the drag.
    if (!buttonDown_) endDrag();
}

void Input::endDrag() {
    // Dragged onto another output, the window gets a surface there now.
    windows_.move(dragging_, windows_.position(dragging_), queue_);
    // From now on positions are relative to where the surface is.
    dragging_ = 0;
    // over_ still holds the origin from the time of the press. When the surface is not found,
    // over_ stays as it is.
    const auto hit = windows_.find(overSurface_);
    if (hit) over_ = *hit;
}

// The descriptor is ours once received, so it is closed on every path, also for a format that is
// not understood.
void Input::Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    auto* self = static_cast<Input*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(self->xkb_, static_cast<const char*>(text),
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // A keymap that does not compile leaves the previous one in use.
    if (keymap == nullptr) return;
    if (self->state_ != nullptr) xkb_state_unref(self->state_);
    if (self->keymap_ != nullptr) xkb_keymap_unref(self->keymap_);
    self->keymap_ = keymap;
    // The new state starts with no modifiers active, until the next Modifiers event fills it in.
    self->state_ = xkb_state_new(keymap);
}

void Input::KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    auto* self = static_cast<Input*>(data);
    const auto hit = self->windows_.find(surface);
    self->keyboardWindow_ = hit ? hit->window : 0;
    // Told of 0 as well, when the keyboard enters a surface that is not one of our windows.
    self->windows_.keyboardEntered(self->keyboardWindow_);
    if (self->keyboardWindow_ == 0) return;
    Event event;
    event.type = EventType::Activated;
    event.window = self->keyboardWindow_;
    self->queue_.push(event);
}

void Input::KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    auto* self = static_cast<Input*>(data);
    // Comes before the early return, so windows_ hears of the loss even if no known window had the
    // keyboard.
    self->windows_.keyboardEntered(0);
    if (self->keyboardWindow_ == 0) return;
    Event event;
    event.type = EventType::Deactivated;
    event.window = self->keyboardWindow_;
    self->queue_.push(event);
    self->keyboardWindow_ = 0;
}

void Input::Key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t key,
                std::uint32_t state) {
    auto* self = static_cast<Input*>(data);
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || self->state_ == nullptr ||
        self->keyboardWindow_ == 0)
        return;
    self->serial_ = serial;
    // evdev codes are 8 below X's keycodes, which xkbcommon uses.
    const xkb_keycode_t code = key + 8;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(self->state_, code);
    Event event;
    event.type = EventType::KeyDown;
    event.window = self->keyboardWindow_;
    event.modifiers = self->modifiers();
    event.key = NamedKey(sym);
    if (event.key == huevista::Key::NoKey) {
        // Printable keys come as their lower-case character, as the program expects.
        const std::uint32_t character = xkb_keysym_to_utf32(xkb_keysym_to_lower(sym));
        if (character >= 0x20 && character != 0x7F) {
            event.key = huevista::Key::Character;
            event.character = character;
        }
    }
    self->queue_.push(event);
}

void Input::Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                      std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<Input*>(data);
    // The compositor sends whole masks, which replace the earlier ones, so nothing has to be
    // tracked from the key events. group goes in as the locked layout, with the other two layout
    // arguments at 0.
    if (self->state_ != nullptr)
        xkb_state_update_mask(self->state_, depressed, latched, locked, 0, 0, group);
}

unsigned Input::modifiers() const {
    // Mouse events call this too, and may come before any keymap.
    if (state_ == nullptr) return 0;
    unsigned bits = 0;
    const auto active = [this](const char* name) {
        // The result is -1 when the keymap has no modifier of that name, so it is compared with 0
        // instead of taken as true. Effective covers held, latched and locked modifiers alike.
        return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    if (active(XKB_MOD_NAME_SHIFT)) bits |= kShift;
    if (active(XKB_MOD_NAME_CTRL)) bits |= kControl;
    if (active(XKB_MOD_NAME_ALT)) bits |= kAlt;
    return bits;
}

}  // namespace huevista::wayland
