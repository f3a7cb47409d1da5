#pragma once

// The seat's pointer and keyboard, turned into the program's events. Keys go through
// xkbcommon with the keymap the compositor sends. The serial of the latest press is kept:
// the clipboard needs it. A caption drag moves the window with the pointer until the
// button comes up.

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <map>

#include "platform/event_queue.h"
#include "platform/wayland/wayland_cursor.h"
#include "platform/wayland/wayland_windows.h"

namespace huevista::wayland {

class Input {
  public:
    Input(wl_seat* seat, Windows& windows, Cursor& cursor, EventQueue& queue);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The serial of the latest button or key press: what the clipboard names.
    std::uint32_t lastSerial() const { return serial_; }
    // Where the pointer was last seen over one of our surfaces, in program coordinates.
    Point pointerPosition() const { return pointer_; }
    void beginDrag(WindowHandle window, Point screenPoint);
    // The pointer's shape over a window, shown at once when the pointer is there.
    void setShape(WindowHandle window, PointerShape shape);

  private:
    static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void Enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                      wl_fixed_t x, wl_fixed_t y);
    static void Leave(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface);
    static void Motion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
    static void Button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                       std::uint32_t button, std::uint32_t state);
    static void Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size);
    static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                              wl_array* keys);
    static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface);
    static void Key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                    std::uint32_t key, std::uint32_t state);
    static void Modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group);

    void pointerAt(wl_fixed_t x, wl_fixed_t y);
    // Moves the dragged window so the pointer keeps its place on it.
    void dragTo();
    void endDrag();
    Event mouseEvent(EventType type) const;
    unsigned modifiers() const;

    wl_seat* seat_;
    Windows& windows_;
    Cursor& cursor_;
    EventQueue& queue_;
    std::map<WindowHandle, PointerShape> shapes_;
    std::uint32_t enterSerial_ = 0;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    std::uint32_t serial_ = 0;
    // The surface under the pointer and its window.
    Windows::Hit over_;
    wl_surface* overSurface_ = nullptr;
    Point pointer_;
    WindowHandle pointerWindow_ = 0;  // the window pointer_ was last seen over
    WindowHandle keyboardWindow_ = 0;
    // A caption drag: the window, and the pointer's offset from its top-left.
    WindowHandle dragging_ = 0;
    Point grab_;
    bool buttonDown_ = false;
};

}  // namespace huevista::wayland
