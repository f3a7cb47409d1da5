// Whether the keyboard is free: no other client (a window manager finishing a move, say)
// holds an active grab of it. Takes the keyboard for a moment to find out.
//   keyboard_free
// Exits 0 when it is free, 1 when another client holds it, 2 when it cannot run.

#include <cstdio>

#include <X11/Xlib.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "keyboard_free: cannot open the display\n");
        return 2;
    }
    const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return result == GrabSuccess ? 0 : 1;
}
