// Whether a selection has an owner: exits 0 when some client owns it, 1 when none does,
// 2 when it cannot reach the display.
//   selection_owner NAME        (CLIPBOARD, CLIPBOARD_MANAGER, _NET_SYSTEM_TRAY_S0, ...)

#include <cstdio>

#include <X11/Xlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: selection_owner NAME\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, argv[1], False));
    XCloseDisplay(display);
    return owner != None ? 0 : 1;
}
