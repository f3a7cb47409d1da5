// The CLIPBOARD selection, following ICCCM 2:
// - ownership from a hidden window with a real server timestamp (a zero-length property
//   append and its PropertyNotify), never CurrentTime;
// - targets TARGETS, MULTIPLE, TIMESTAMP, UTF8_STRING, STRING (Latin-1), TEXT; anything
//   else, and text too long for one property write (INCR is not offered), is refused
//   with property None;
// - requestors are other clients' windows and may vanish: every write to them is checked;
// - at exit, SAVE_TARGETS to the CLIPBOARD_MANAGER owner (freedesktop clipboard manager
//   convention), serving its conversions for up to a second.

#include "platform/x11/x11_clipboard.h"

#include <chrono>
#include <vector>

#include "platform/x11/x11_encoding.h"

namespace huevista::x11 {
namespace {

constexpr int kTimestampWaitMs = 1000;
constexpr int kHandOverWaitMs = 1000;

}  // namespace

Clipboard::Clipboard(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), display_(connection_->display()) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display_, connection_->root(), -10, -10, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, CWEventMask, &attributes);
}

Clipboard::~Clipboard() {
    handOver();
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

Time Clipboard::serverTime() {
    const Atom property = connection_->atoms().timestampProperty;
    XChangeProperty(display_, window_, property, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    const bool arrived = connection_->waitForEvent(
        [&](const XEvent& candidate) {
            return candidate.type == PropertyNotify && candidate.xproperty.window == window_ &&
                   candidate.xproperty.atom == property;
        },
        kTimestampWaitMs, event);
    return arrived ? event.xproperty.time : CurrentTime;
}

bool Clipboard::setText(std::string_view utf8) {
    const Time time = serverTime();
    if (time == CurrentTime) return false;
    const Atom clipboard = connection_->atoms().clipboard;
    XSetSelectionOwner(display_, clipboard, window_, time);
    owner_ = XGetSelectionOwner(display_, clipboard) == window_;
    if (!owner_) return false;
    text_ = utf8;
    ownedSince_ = time;
    return true;
}

void Clipboard::handle(const XEvent& event) {
    if (event.type == SelectionRequest) {
        answer(event.xselectionrequest);
    } else if (event.type == SelectionClear &&
               event.xselectionclear.selection == connection_->atoms().clipboard) {
        owner_ = false;
        text_.clear();
    }
}

void Clipboard::answer(const XSelectionRequestEvent& request) {
    const Atoms& atoms = connection_->atoms();
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    const bool current = request.time == CurrentTime || request.time >= ownedSince_;
    if (owner_ && current && request.selection == atoms.clipboard) {
        // Clients of ICCCM's first version send no property: use the target's name.
        const Atom property = request.property == None ? request.target : request.property;
        const bool converted =
            request.target == atoms.multiple
                ? request.property != None && convertMultiple(request.requestor, property)
                : convert(request.requestor, request.target, property);
        if (converted) reply.xselection.property = property;
    }
    ErrorTrap trap(display_);
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    trap.finish();
}

bool Clipboard::convert(Window requestor, Atom target, Atom property) {
    const Atoms& atoms = connection_->atoms();
    Atom type = None;
    int format = 8;
    std::string bytes;
    std::vector<long> items;
    if (target == atoms.targets) {
        type = XA_ATOM;
        format = 32;
        for (Atom atom : {atoms.targets, atoms.multiple, atoms.timestamp, atoms.utf8String,
                          static_cast<Atom>(XA_STRING), atoms.text})
            items.push_back(static_cast<long>(atom));
    } else if (target == atoms.timestamp) {
        type = XA_INTEGER;
        format = 32;
        items.push_back(static_cast<long>(ownedSince_));
    } else if (target == atoms.utf8String || (target == atoms.text && !FitsLatin1(text_))) {
        type = atoms.utf8String;
        bytes = text_;
    } else if (target == XA_STRING || target == atoms.text) {
        type = XA_STRING;
        bytes = Utf8ToLatin1(text_);
    } else {
        return false;
    }
    // One request must carry it all: the readouts are short, and INCR is not offered.
    long limit = XExtendedMaxRequestSize(display_);
    if (limit == 0) limit = XMaxRequestSize(display_);
    if (static_cast<long>(bytes.size()) > limit * 4 - 256) return false;

    const auto* data = format == 32 ? reinterpret_cast<const unsigned char*>(items.data())
                                    : reinterpret_cast<const unsigned char*>(bytes.data());
    const auto count = static_cast<int>(format == 32 ? items.size() : bytes.size());
    ErrorTrap trap(display_);
    XChangeProperty(display_, requestor, property, type, format, PropModeReplace, data, count);
    return trap.finish() == Success;
}

bool Clipboard::convertMultiple(Window requestor, Atom property) {
    std::vector<long> pairs = ReadLongs(display_, requestor, property, AnyPropertyType);
    if (pairs.empty() || pairs.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const auto target = static_cast<Atom>(pairs[i]);
        const auto pairProperty = static_cast<Atom>(pairs[i + 1]);
        // A failed conversion is reported by replacing its target with None.
        if (target == connection_->atoms().multiple || pairProperty == None ||
            !convert(requestor, target, pairProperty))
            pairs[i] = None;
    }
    ErrorTrap trap(display_);
    SetCardinals(display_, requestor, property, connection_->atoms().atomPair, pairs);
    return trap.finish() == Success;
}

void Clipboard::handOver() {
    const Atoms& atoms = connection_->atoms();
    if (!owner_ || XGetSelectionOwner(display_, atoms.clipboard) != window_) return;
    if (XGetSelectionOwner(display_, atoms.clipboardManager) == None) return;
    // The targets worth keeping; the manager asks for them through ordinary requests.
    SetAtomList(display_, window_, atoms.saveProperty,
                {atoms.utf8String, static_cast<Atom>(XA_STRING)});
    XConvertSelection(display_, atoms.clipboardManager, atoms.saveTargets, atoms.saveProperty,
                      window_, ownedSince_);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kHandOverWaitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        XEvent event;
        if (left.count() <= 0 ||
            !connection_->waitForEvent(
                [&](const XEvent& candidate) {
                    return (candidate.type == SelectionRequest &&
                            candidate.xselectionrequest.owner == window_) ||
                           (candidate.type == SelectionNotify &&
                            candidate.xselection.requestor == window_ &&
                            candidate.xselection.selection == atoms.clipboardManager);
                },
                static_cast<int>(left.count()), event))
            return;
        if (event.type == SelectionNotify) return;  // saved, or the manager refused
        answer(event.xselectionrequest);
    }
}

}  // namespace huevista::x11
