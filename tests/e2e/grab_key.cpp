// A second program that wants Ctrl+Shift+P: grabs the key on the root window for every
// combination of CapsLock, NumLock and ScrollLock, as a hot-key tool does.
//   grab_key [--hold]
// Exits 0 when every grab succeeded, 1 when another client holds the key (BadAccess),
// 2 when it cannot run. With --hold it keeps the grabs, prints "held" once they are in
// place and waits until it is killed.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool deniedAccess = false;

int RecordError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) deniedAccess = true;
    return 0;
}

unsigned ModifierOf(Display* display, KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[modifier * map->max_keypermod + i] == code) mask = 1U << modifier;
    XFreeModifiermap(map);
    return mask;
}

// Every subset of the lock modifiers, so the key works whatever locks are on.
std::vector<unsigned> LockCombinations(Display* display) {
    std::vector<unsigned> locks = {LockMask};
    for (KeySym lock : {XK_Num_Lock, XK_Scroll_Lock}) {
        const unsigned mask = ModifierOf(display, lock);
        if (mask != 0 && mask != LockMask) locks.push_back(mask);
    }
    std::vector<unsigned> combinations;
    for (unsigned subset = 0; subset < (1U << locks.size()); ++subset) {
        unsigned mask = 0;
        for (std::size_t i = 0; i < locks.size(); ++i)
            if (subset & (1U << i)) mask |= locks[i];
        combinations.push_back(mask);
    }
    return combinations;
}

}  // namespace

int main(int argc, char** argv) {
    const bool hold = argc > 1 && std::strcmp(argv[1], "--hold") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "grab_key: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(RecordError);
    const KeyCode code = XKeysymToKeycode(display, XK_p);
    if (code == 0) return 2;
    for (unsigned locks : LockCombinations(display))
        XGrabKey(display, code, ControlMask | ShiftMask | locks, DefaultRootWindow(display), True,
                 GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    if (deniedAccess) return 1;
    if (!hold) return 0;
    std::printf("held\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
