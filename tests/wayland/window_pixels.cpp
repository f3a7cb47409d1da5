// Prints pixels of one X window, read from the window itself: one RRGGBB per line, row by
// row. Under XWayland the root window holds none of the windows' pixels, but each
// top-level window keeps its own, even where another window covers it.
//   window_pixels WINDOW X Y [WIDTH HEIGHT]
// WINDOW is a window id, decimal or 0x hex; X and Y are relative to the window's inside.
// Exits 2 when it cannot reach the display or the window, or the rectangle lies outside it.

#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/x_pixel.h"

namespace {

using huevista::testing::Channel;

bool failed = false;

int NoteError(Display*, XErrorEvent*) {
    failed = true;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: window_pixels WINDOW X Y [WIDTH HEIGHT]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const int width = argc == 6 ? std::atoi(argv[4]) : 1;
    const int height = argc == 6 ? std::atoi(argv[5]) : 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_pixels: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(NoteError);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || failed) {
        std::fprintf(stderr, "window_pixels: no window %s\n", argv[1]);
        return 2;
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > attributes.width ||
        y + height > attributes.height) {
        std::fprintf(stderr, "window_pixels: the rectangle is not inside the window\n");
        return 2;
    }
    // An unmapped window has no pixels: the server answers with an error.
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || failed) {
        std::fprintf(stderr, "window_pixels: window %s has no pixels to read\n", argv[1]);
        return 2;
    }
    const Visual* visual = attributes.visual;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            std::printf("%02X%02X%02X\n", Channel(pixel, visual->red_mask),
                        Channel(pixel, visual->green_mask), Channel(pixel, visual->blue_mask));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
