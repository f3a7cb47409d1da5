// An ordinary application window of known colours for the tests to look at: a grid of
// square blocks, left to right, then top to bottom, repainted on every Expose.
//   colour_window TITLE X Y COLUMNS BLOCK COLOUR...      (COLOUR: RRGGBB or #RRGGBB)
// The window asks for its position with USPosition, as a program restoring its place
// does, and has a fixed size, as a dialog has, so that a tiling window manager (i3)
// floats it where it asked; the window manager decorates it as usual. Runs until it is
// killed or closed.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Grid {
    int columns = 1;
    int block = 1;
    std::vector<unsigned long> pixels;
    int rows() const { return (static_cast<int>(pixels.size()) + columns - 1) / columns; }
};

bool ParseColour(Display* display, const char* text, unsigned long& pixel) {
    const std::string hex = text[0] == '#' ? text + 1 : text;
    if (hex.size() != 6) return false;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
    if (*end != '\0') return false;
    XColor colour{};
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour))
        return false;
    pixel = colour.pixel;
    return true;
}

void Paint(Display* display, Window window, GC gc, const Grid& grid) {
    for (std::size_t i = 0; i < grid.pixels.size(); ++i) {
        const int column = static_cast<int>(i) % grid.columns;
        const int row = static_cast<int>(i) / grid.columns;
        XSetForeground(display, gc, grid.pixels[i]);
        XFillRectangle(display, window, gc, column * grid.block, row * grid.block,
                       static_cast<unsigned>(grid.block), static_cast<unsigned>(grid.block));
    }
    XFlush(display);
}

void SetPosition(Display* display, Window window, int x, int y, int width, int height) {
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = USPosition | PPosition | PSize | PMinSize | PMaxSize;
    hints->x = x;
    hints->y = y;
    hints->width = hints->min_width = hints->max_width = width;
    hints->height = hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: colour_window TITLE X Y COLUMNS BLOCK COLOUR...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "colour_window: cannot open the display\n");
        return 2;
    }
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    Grid grid;
    grid.columns = std::max(1, std::atoi(argv[4]));
    grid.block = std::max(1, std::atoi(argv[5]));
    for (int i = 6; i < argc; ++i) {
        unsigned long pixel = 0;
        if (!ParseColour(display, argv[i], pixel)) {
            std::fprintf(stderr, "colour_window: not a colour: %s\n", argv[i]);
            return 2;
        }
        grid.pixels.push_back(pixel);
    }
    const int width = std::min(grid.columns, static_cast<int>(grid.pixels.size())) * grid.block;
    const int height = grid.rows() * grid.block;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, 0, BlackPixel(display, screen));
    XStoreName(display, window, argv[1]);
    SetPosition(display, window, x, y, width, height);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) Paint(display, window, gc, grid);
        if (event.type == ClientMessage &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
            break;
    }
    XCloseDisplay(display);
    return 0;
}
