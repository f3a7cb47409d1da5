/* The floor for the start-up benchmark: the least an Xlib program does to show a window
 * like the panel. It opens the display, makes a 172 x 434 window without decorations at a
 * set place, maps it, and on its first Expose fills it with the strip's purple, which
 * startup_probe waits for on the screen as it does for the panel's strip. Then it sits
 * until it is stopped.
 *   bare_window [TITLE]   (default "Bare Xlib window") */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>

int main(int argc, char** argv) {
    const char* title = argc > 1 ? argv[1] : "Bare Xlib window";
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "bare_window: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = 172, height = 434;
    const int x = DisplayWidth(display, screen) - width - 60;
    const int y = DisplayHeight(display, screen) - height - 60;
    XSetWindowAttributes attributes;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    XStoreName(display, window, title);
    /* Borderless and placed where asked, as the panel is. */
    const long motif[5] = {1L << 1, 0, 0, 0, 0};
    const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                    (const unsigned char*)motif, 5);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = USPosition | PPosition | USSize | PSize;
    hints->x = x;
    hints->y = y;
    hints->width = width;
    hints->height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    XMapWindow(display, window);

    const GC gc = XCreateGC(display, window, 0, NULL);
    XSetForeground(display, gc, 0x663399);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XFillRectangle(display, window, gc, 0, 0, width, height);
            XFlush(display);
        }
    }
}
