// The system-wide hot key: XGrabKey on the root window (core protocol passive grabs), for
// every combination of CapsLock, NumLock and (where mapped) ScrollLock. Another client's
// grab shows as BadAccess, caught after an XSync; the partial grabs are undone then.
// A keyboard mapping change renews the grabs, as keycodes may move (the new grabs are made
// before the old ones go, so no press slips between them): core MappingNotify,
// and XkbMapNotify, selected explicitly because Xlib with XKB otherwise neither
// reports the change nor refreshes its keysym lookup.

#include "platform/x11/x11_hotkey.h"

#include <algorithm>

namespace huevista::x11 {
namespace {

constexpr unsigned int kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

unsigned int ModifierMaskOf(Display* display, const XModifierKeymap& map, KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (!code) return 0;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < map.max_keypermod; ++i)
            if (map.modifiermap[modifier * map.max_keypermod + i] == code) return 1u << modifier;
    return 0;
}

unsigned int MasksOf(unsigned modifiers) {
    unsigned int mask = 0;
    if (modifiers & kShift) mask |= ShiftMask;
    if (modifiers & kControl) mask |= ControlMask;
    if (modifiers & kAlt) mask |= Mod1Mask;
    return mask;
}

KeyCode KeyCodeOf(Display* display, char32_t key) {
    if (key == 0 || key > 0x7E) return 0;
    const char name[2] = {static_cast<char>(key), '\0'};
    const KeySym keysym = XStringToKeysym(name);
    return keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
}

}  // namespace

HotKeys::HotKeys(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), display_(connection_->display()) {
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEventBase_, &errorBase, &major, &minor))
        XkbSelectEvents(display_, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
    else
        xkbEventBase_ = -1;
}

HotKeys::~HotKeys() {
    for (const auto& [window, grab] : grabs_)
        ungrab(grab);
    XFlush(display_);
}

std::vector<unsigned int> HotKeys::lockCombinations() const {
    std::vector<unsigned int> locks = {LockMask};
    const auto add = [&](unsigned int mask) {
        if (mask && mask != LockMask && (mask & kRelevantModifiers) == 0) locks.push_back(mask);
    };
    if (xkbEventBase_ >= 0) {
        // The keyboard map Xlib fetched to find the key holds the modifier map too.
        for (KeySym lock : {XK_Num_Lock, XK_Scroll_Lock})
            add(XkbKeysymToModifiers(display_, lock) & 0xFF);
    } else if (XModifierKeymap* map = XGetModifierMapping(display_)) {
        for (KeySym lock : {XK_Num_Lock, XK_Scroll_Lock})
            add(ModifierMaskOf(display_, *map, lock));
        XFreeModifiermap(map);
    }
    std::vector<unsigned int> combinations;
    for (unsigned int subset = 0; subset < (1u << locks.size()); ++subset) {
        unsigned int mask = 0;
        for (std::size_t i = 0; i < locks.size(); ++i)
            if (subset & (1u << i)) mask |= locks[i];
        combinations.push_back(mask);
    }
    return combinations;
}

bool HotKeys::grab(Grab& grab) {
    grab.code = KeyCodeOf(display_, grab.key.key);
    grab.modifiers = MasksOf(grab.key.modifiers);
    if (!grab.code) return false;
    grab.locks = lockCombinations();
    ErrorTrap trap(display_);
    // owner_events False: the press comes to the root even while one of our own
    // windows has the focus, so it is never mistaken for an ordinary key.
    for (unsigned int locks : grab.locks)
        XGrabKey(display_, grab.code, grab.modifiers | locks, connection_->root(), False,
                 GrabModeAsync, GrabModeAsync);
    if (trap.finish() == Success) return true;
    // Another client holds at least one combination: take none of them.
    ungrab(grab);
    XSync(display_, False);
    grab.locks.clear();
    return false;
}

void HotKeys::ungrab(const Grab& grab) {
    for (unsigned int locks : grab.locks)
        XUngrabKey(display_, grab.code, grab.modifiers | locks, connection_->root());
}

bool HotKeys::registerKey(WindowHandle window, HotKey key) {
    unregisterKey(window);
    Grab wanted{key};
    if (!grab(wanted)) return false;
    grabs_[window] = wanted;
    return true;
}

void HotKeys::unregisterKey(WindowHandle window) {
    const auto it = grabs_.find(window);
    if (it == grabs_.end()) return;
    ungrab(it->second);
    XSync(display_, False);
    grabs_.erase(it);
}

void HotKeys::regrabAll() {
    // Grabbed again before the old grabs go: a press that comes between the two requests
    // must still be ours. Grabbing a combination we hold already just renews it.
    for (auto& entry : grabs_) {
        Grab& renewed = entry.second;
        Grab old = renewed;
        if (!grab(renewed)) {  // another client took the key meanwhile
            ungrab(old);
            continue;
        }
        if (old.code == renewed.code && old.modifiers == renewed.modifiers)
            std::erase_if(old.locks, [&](unsigned int locks) {
                return std::find(renewed.locks.begin(), renewed.locks.end(), locks) !=
                       renewed.locks.end();
            });
        ungrab(old);
    }
}

bool HotKeys::isMappingChange(const XEvent& event) const {
    if (event.type == MappingNotify) return event.xmapping.request != MappingPointer;
    return xkbEventBase_ >= 0 && event.type == xkbEventBase_ &&
           reinterpret_cast<const XkbEvent&>(event).any.xkb_type == XkbMapNotify;
}

void HotKeys::refreshMapping(XEvent& event) {
    if (event.type == MappingNotify)
        XRefreshKeyboardMapping(&event.xmapping);
    else
        XkbRefreshKeyboardMapping(&reinterpret_cast<XkbEvent&>(event).map);
}

bool HotKeys::handle(XEvent& event, EventQueue& queue) {
    if (isMappingChange(event)) {
        refreshMapping(event);
        // One change comes as a burst of notifications: renew the grabs once.
        struct Context {
            const HotKeys* self;
        } context{this};
        auto isMapping = [](Display*, XEvent* candidate, XPointer data) -> Bool {
            return reinterpret_cast<const Context*>(data)->self->isMappingChange(*candidate);
        };
        XEvent more;
        while (XCheckIfEvent(display_, &more, isMapping, reinterpret_cast<XPointer>(&context)))
            refreshMapping(more);
        regrabAll();
        return true;
    }
    // Other XKB notifications and pointer mapping changes concern nobody here.
    if (event.type == MappingNotify || (xkbEventBase_ >= 0 && event.type == xkbEventBase_))
        return true;
    if (event.type != KeyPress || event.xkey.window != connection_->root()) return false;
    for (const auto& [window, grab] : grabs_) {
        if (grab.locks.empty() || grab.code != event.xkey.keycode ||
            (event.xkey.state & kRelevantModifiers) != grab.modifiers)
            continue;
        Event hotKey;
        hotKey.type = EventType::HotKey;
        queue.push(hotKey);
        return true;
    }
    return false;
}

}  // namespace huevista::x11
