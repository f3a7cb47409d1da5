// Prints pixels of the root window, as another program sees the screen: one RRGGBB per
// line, row by row.
//   root_pixels X Y [WIDTH HEIGHT]
// Exits 2 when it cannot reach the display or the rectangle lies off the screen.

#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/x_pixel.h"

using huevista::testing::Channel;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: root_pixels X Y [WIDTH HEIGHT]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const unsigned width = argc == 5 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    const unsigned height = argc == 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "root_pixels: cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    if (x < 0 || y < 0 || width == 0 || height == 0 ||
        x + static_cast<int>(width) > DisplayWidth(display, screen) ||
        y + static_cast<int>(height) > DisplayHeight(display, screen)) {
        std::fprintf(stderr, "root_pixels: the rectangle is not on the screen\n");
        return 2;
    }
    XImage* image =
        XGetImage(display, RootWindow(display, screen), x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return 2;
    const Visual* visual = DefaultVisual(display, screen);
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned column = 0; column < width; ++column) {
            const unsigned long pixel =
                XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
            std::printf("%02X%02X%02X\n", Channel(pixel, visual->red_mask),
                        Channel(pixel, visual->green_mask), Channel(pixel, visual->blue_mask));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
