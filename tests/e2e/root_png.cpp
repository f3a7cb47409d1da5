// Saves the screen as another program sees it (the root window with everything on it)
// as a PNG, for people without a display to look at.
//   root_png OUTPUT.png [X Y WIDTH HEIGHT]

#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/bitmap.h"
#include "support/x_pixel.h"
#include "toolkit/png_writer.h"

namespace {

using huevista::testing::Channel;

// The visual's masks tell where each colour sits in an X pixel, so the channels are picked out one
// by one and packed again as 0xRRGGBB: red 0x12, green 0x34 and blue 0x56 become 0x123456,
// whatever order the screen uses.
huevista::Bitmap ToBitmap(XImage& image, const Visual& visual) {
    huevista::Bitmap bitmap(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(&image, x, y);
            bitmap.setPixel(x, y,
                            Channel(pixel, visual.red_mask) << 16 |
                                Channel(pixel, visual.green_mask) << 8 |
                                Channel(pixel, visual.blue_mask));
        }
    return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: root_png OUTPUT.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "root_png: cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    // Without a rectangle the picture is the whole default screen from its top-left corner; the
    // four numbers come together or not at all.
    int x = 0, y = 0;
    int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (argc == 6) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
    }
    XImage* image =
        XGetImage(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "root_png: cannot read that part of the screen\n");
        return 2;
    }
    // The conversion must come before the two calls below: it reads the X image and the display's
    // visual, which go with them. The bitmap holds its own pixels, so the file is written after
    // the connection is closed.
    const huevista::Bitmap bitmap = ToBitmap(*image, *DefaultVisual(display, screen));
    XDestroyImage(image);
    XCloseDisplay(display);
    // A file that cannot be written exits 1, apart from the 2 of bad arguments or an unreadable
    // screen.
    if (!huevista::WritePng(bitmap, argv[1])) {
        std::fprintf(stderr, "root_png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
