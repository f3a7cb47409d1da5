// A tiny clipboard manager for the tests: owns CLIPBOARD_MANAGER and, asked for
// SAVE_TARGETS, converts the CLIPBOARD to UTF8_STRING, takes the CLIPBOARD over and
// serves the saved text from then on. The test waits for it to own CLIPBOARD_MANAGER.

#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Runs a single event loop over one never-mapped window that both owns the selections and receives
// the converted text. A save request holds the loop inside Save until the current clipboard owner
// has answered, and the text then lives in a string in main. Later requests are served from that
// string, guarded by a flag that says whether the last save worked. Answers with data go into the
// requestor's property first and are announced by Reply afterwards, because the requestor reads
// the property once notified.
struct Atoms {
    Atom manager, saveTargets, clipboard, utf8, targets, saved;
};

// Echoes the request's own fields so that the requestor can match the answer to its question; a
// property of None means refusal.
void Reply(Display* display, const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

bool Save(Display* display, Window window, const Atoms& atoms, Time time, std::string& text) {
    XConvertSelection(display, atoms.clipboard, atoms.utf8, atoms.saved, window, time);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != SelectionNotify || event.xselection.selection != atoms.clipboard);
    // None means that the owner refused the conversion or that nobody owns the clipboard; text
    // keeps its old value.
    if (event.xselection.property == None) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1 << 16 reads up to 262144 bytes. True deletes the
    // property once it has been read to its end.
    XGetWindowProperty(display, window, atoms.saved, 0, 1 << 16, True, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    // Xlib allocates a byte even for an empty property, so null means no data came back, while
    // empty text counts as saved.
    if (!data) return false;
    text.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return true;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atoms atoms{XInternAtom(display, "CLIPBOARD_MANAGER", False),
                      XInternAtom(display, "SAVE_TARGETS", False),
                      XInternAtom(display, "CLIPBOARD", False),
                      XInternAtom(display, "UTF8_STRING", False),
                      XInternAtom(display, "TARGETS", False),
                      XInternAtom(display, "TEST_SAVED", False)};
    XSetSelectionOwner(display, atoms.manager, window, CurrentTime);
    if (XGetSelectionOwner(display, atoms.manager) != window) return 1;

    std::string saved;
    bool haveText = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (request.selection == atoms.manager && request.target == atoms.saveTargets) {
            haveText = Save(display, window, atoms, request.time, saved);
            // Ownership changes only after Save: taken earlier, the conversion request would come
            // back to this window.
            if (haveText) XSetSelectionOwner(display, atoms.clipboard, window, CurrentTime);
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, nullptr, 0);
            Reply(display, request, haveText ? request.property : None);
        } else if (request.selection == atoms.clipboard && haveText &&
                   request.target == atoms.utf8) {
            XChangeProperty(display, request.requestor, request.property, atoms.utf8, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(saved.data()),
                            static_cast<int>(saved.size()));
            Reply(display, request, request.property);
        } else if (request.selection == atoms.clipboard && request.target == atoms.targets) {
            // Xlib takes format 32 data as an array of long, even where long has 64 bits.
            const long targets[] = {static_cast<long>(atoms.targets),
                                    static_cast<long>(atoms.utf8)};
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(targets), 2);
            Reply(display, request, request.property);
        } else {
            // Also refuses text while haveText is false.
            Reply(display, request, None);
        }
    }
}
