// Paints the desktop one colour, as a wallpaper setter does, so that compositors show it
// too: a pixmap of the screen's size becomes the root's background and is published as
// _XROOTPMAP_ID and ESETROOT_PMAP_ID, which compositors (xfwm4, picom) paint the desktop
// from; the root's own background alone (xsetroot -solid) they leave black. The pixmap
// outlives this program (RetainPermanent); the previous one set this way is freed.
//   desktop_colour RRGGBB

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The pixmap a previous setter left, from the property ESETROOT_PMAP_ID names it in.
Pixmap PreviousPixmap(Display* display, Window root, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = 0;
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == XA_PIXMAP && format == 32 && count == 1)
        pixmap = static_cast<Pixmap>(*reinterpret_cast<const long*>(data));
    if (data) XFree(data);
    return pixmap;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktop_colour RRGGBB\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "desktop_colour: cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XColor colour{};
    char name[16];
    std::snprintf(name, sizeof(name), "#%.6s", argv[1]);
    if (!XParseColor(display, DefaultColormap(display, screen), name, &colour) ||
        !XAllocColor(display, DefaultColormap(display, screen), &colour)) {
        std::fprintf(stderr, "desktop_colour: not a colour: %s\n", argv[1]);
        return 2;
    }
    const Atom rootPixmap = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom setRootPixmap = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    // The previous setter's pixmap was kept for the root alone; it goes once replaced.
    const Pixmap previous = PreviousPixmap(display, root, setRootPixmap);

    const unsigned width = static_cast<unsigned>(DisplayWidth(display, screen));
    const unsigned height = static_cast<unsigned>(DisplayHeight(display, screen));
    const Pixmap pixmap = XCreatePixmap(display, root, width, height,
                                        static_cast<unsigned>(DefaultDepth(display, screen)));
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, colour.pixel);
    XFillRectangle(display, pixmap, gc, 0, 0, width, height);
    XFreeGC(display, gc);

    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    const long id = static_cast<long>(pixmap);
    for (Atom property : {rootPixmap, setRootPixmap})
        XChangeProperty(display, root, property, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
    if (previous != 0 && previous != pixmap) XKillClient(display, previous);
    XSetCloseDownMode(display, RetainPermanent);
    XCloseDisplay(display);
    return 0;
}
