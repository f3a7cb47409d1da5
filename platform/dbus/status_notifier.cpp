/*
 * Shows a tray icon by offering an object on the bus that panels query, and announcing it to the
 * StatusNotifierWatcher. `show` paints the icons, `publish` exports the object and takes a bus
 * name, and then the watcher is told that name. From there the panel drives everything through
 * `onCall`: `handleCall` runs the click callback or answers property reads from `pixmaps_` and
 * `toolTip_`. `shown_` is true while object and name are on the bus; the watch for a restarted
 * watcher outlives it and ends with the item.
 */
#include "platform/dbus/status_notifier.h"

#include <unistd.h>

#include <array>
#include <string_view>

namespace huevista::dbus {
namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
// Panels show icons between 16 and 64 pixels; each size is drawn, not scaled.
constexpr std::array kIconSizes{16, 22, 24, 32, 48, 64};
// What GetAll lists. Each name needs a branch in `appendProperty`, because one that fails there
// ends the whole GetAll reply; the names and types in `kIntrospection` have to agree as well.
constexpr std::array<const char*, 9> kProperties{"Category",   "Id",       "Title",
                                                 "Status",     "WindowId", "IconName",
                                                 "IconPixmap", "ToolTip",  "ItemIsMenu"};

constexpr const char* kIntrospection =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node><interface name=\"org.kde.StatusNotifierItem\">"
    "<property name=\"Category\" type=\"s\" access=\"read\"/>"
    "<property name=\"Id\" type=\"s\" access=\"read\"/>"
    "<property name=\"Title\" type=\"s\" access=\"read\"/>"
    "<property name=\"Status\" type=\"s\" access=\"read\"/>"
    "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
    "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
    "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
    "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
    "<method name=\"Activate\"><arg name=\"x\" type=\"i\"/><arg name=\"y\" type=\"i\"/></method>"
    "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\"/><arg name=\"y\" "
    "type=\"i\"/></method>"
    "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\"/><arg name=\"y\" type=\"i\"/></method>"
    "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\"/><arg name=\"orientation\" "
    "type=\"s\"/></method>"
    "<signal name=\"NewIcon\"/><signal name=\"NewToolTip\"/><signal name=\"NewStatus\"><arg "
    "type=\"s\"/></signal>"
    "</interface><interface name=\"org.freedesktop.DBus.Properties\">"
    "<method name=\"Get\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
    "<arg type=\"v\" direction=\"out\"/></method>"
    "<method name=\"GetAll\"><arg type=\"s\" direction=\"in\"/><arg type=\"a{sv}\" "
    "direction=\"out\"/></method></interface></node>\n";

}  // namespace

// Four bytes per pixel, row by row from the top, in the order alpha, red, green, blue whatever the
// machine's byte order. Pixel 0x112233 becomes FF 11 22 33; alpha is fixed at FF, so icons are
// fully opaque. A 16 by 16 icon takes 16 * 16 * 4 = 1024 bytes.
std::vector<std::uint8_t> NetworkOrderArgb(const Bitmap& picture) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(picture.width()) * picture.height() * 4);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Pixel pixel = picture.pixel(x, y);
            bytes.insert(bytes.end(),
                         {0xFF, static_cast<std::uint8_t>(pixel >> 16),
                          static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel)});
        }
    return bytes;
}

// The process id keeps the names of several running programs apart: process 4321 gets
// `org.kde.StatusNotifierItem-4321-1`. The last number is fixed, so a second item in the same
// process would ask for the same name.
StatusNotifierItem::StatusNotifierItem(Bus& bus, std::function<void()> activated)
    : bus_(bus),
      activated_(std::move(activated)),
      name_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1") {}

// `hide` leaves the watcher match in place for a later `show`, so it is dropped here. It holds a
// pointer to this object and must not outlive it.
StatusNotifierItem::~StatusNotifierItem() {
    hide();
    if (watcherMatch_ != nullptr) bus_.api().sd_bus_slot_unref(watcherMatch_);
}

// Also serves to update a visible item: icons and tooltip are replaced each time, while publishing
// happens only when the item is hidden. The new content is stored before publishing, so that the
// first property read already finds it.
bool StatusNotifierItem::show(const IconPainter& icon, std::string toolTip,
                              Clock::time_point deadline) {
    pixmaps_.clear();
    for (int size : kIconSizes)
        pixmaps_.push_back(icon(size));
    toolTip_ = std::move(toolTip);
    if (!shown_ && !publish()) return false;
    // Set before the registration because `hide`, which undoes a failed one, does nothing while
    // this is false.
    shown_ = true;
    // Registering again with a watcher that knows the item changes nothing.
    Message call =
        bus_.newCall(kWatcher, "/StatusNotifierWatcher", kWatcher, "RegisterStatusNotifierItem");
    if (call && bus_.api().sd_bus_message_append(call.get(), "s", name_.c_str()) >= 0 &&
        bus_.call(call, deadline))
        return true;
    // No watcher: the caller falls back to another tray, so the item goes.
    hide();
    return false;
}

// Puts the item on the bus; the watcher is not told yet. The object is added before the name is
// requested, so whoever sees the name appear can already call the object.
bool StatusNotifierItem::publish() {
    const SdBus& api = bus_.api();
    // Added on the first publish and kept through later hides, so repeated shows do not pile up
    // matches. The rule filters on arg0, the name that changed owner, so other programs coming and
    // going do not wake the handler.
    if (watcherMatch_ == nullptr) {
        const std::string rule = std::string(
                                     "type='signal',sender='org.freedesktop.DBus',"
                                     "interface='org.freedesktop.DBus',member='"
                                     "NameOwnerChanged',arg0='") +
                                 kWatcher + "'";
        api.sd_bus_add_match(bus_.get(), &watcherMatch_, rule.c_str(),
                             &StatusNotifierItem::onWatcherStarted, this);
    }
    if (api.sd_bus_add_object(bus_.get(), &object_, kItemPath, &StatusNotifierItem::onCall, this) <
        0)
        return false;
    // With flags 0 the request neither queues for a taken name nor replaces its owner, it just
    // fails.
    if (api.sd_bus_request_name(bus_.get(), name_.c_str(), 0) < 0) {
        // Takes the object back, so that a failed publish leaves nothing exported and a later
        // attempt starts afresh. The unref returns null, which clears the pointer too.
        object_ = api.sd_bus_slot_unref(object_);
        return false;
    }
    return true;
}

void StatusNotifierItem::hide() {
    if (!shown_) return;
    // Cleared first, so a second call returns at once and a watcher starting from now on is not
    // told about the item.
    shown_ = false;
    // Watchers drop an item whose name goes away.
    bus_.api().sd_bus_release_name(bus_.get(), name_.c_str());
    object_ = bus_.api().sd_bus_slot_unref(object_);
}

// Unlike the registration in `show`, this sends without waiting for the reply: it runs inside a
// bus callback and has no deadline to wait by.
void StatusNotifierItem::registerWithWatcher() {
    Message call =
        bus_.newCall(kWatcher, "/StatusNotifierWatcher", kWatcher, "RegisterStatusNotifierItem");
    if (call && bus_.api().sd_bus_message_append(call.get(), "s", name_.c_str()) >= 0)
        bus_.send(call);
}

// Receives the name with its old and new owner. An empty new owner means the watcher went away,
// and there is nobody to register with; otherwise a new watcher has started and knows nothing of
// the item yet.
int StatusNotifierItem::onWatcherStarted(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
    if (item->bus_.api().sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0)
        return 0;
    // The match stays active while the item is hidden, hence the test of `shown_`.
    if (item->shown_ && newOwner != nullptr && *newOwner != '\0') item->registerWithWatcher();
    return 0;
}

// sd-bus takes a plain function, so the object comes back through the pointer given to
// `sd_bus_add_object`.
int StatusNotifierItem::onCall(sd_bus_message* message, void* self, sd_bus_error*) {
    return static_cast<StatusNotifierItem*>(self)->handleCall(message);
}

// Sorts calls by interface, the item's own first. Returning 0 tells sd-bus that the call was not
// handled here, and it then produces the error reply itself.
int StatusNotifierItem::handleCall(sd_bus_message* call) {
    const SdBus& api = bus_.api();
    if (api.sd_bus_message_is_method_call(call, kItemInterface, nullptr) > 0) {
        // The null member in the test above matches any method of the interface, so the name is
        // looked at here. The callback runs before the reply is sent, so it should be quick; a
        // slow one keeps the panel waiting.
        const std::string_view method = api.sd_bus_message_get_member(call);
        // A click, or a middle click, shows the panel; the item has no menu.
        if ((method == "Activate" || method == "SecondaryActivate") && activated_) activated_();
        // Context menu and scrolling do nothing, but still get an empty reply so that the panel
        // does not see an error.
        if (method == "Activate" || method == "SecondaryActivate" || method == "ContextMenu" ||
            method == "Scroll")
            return api.sd_bus_reply_method_return(call, "");
        return 0;
    }
    if (api.sd_bus_message_is_method_call(call, "org.freedesktop.DBus.Properties", "Get") > 0) {
        const char *interface = nullptr, *name = nullptr;
        if (api.sd_bus_message_read(call, "ss", &interface, &name) < 0) return 0;
        return replyProperty(call, name);
    }
    if (api.sd_bus_message_is_method_call(call, "org.freedesktop.DBus.Properties", "GetAll") > 0)
        return replyAllProperties(call);
    if (api.sd_bus_message_is_method_call(call, "org.freedesktop.DBus.Introspectable",
                                          "Introspect") > 0)
        return api.sd_bus_reply_method_return(call, "s", kIntrospection);
    return 0;
}

// Answers Get. The property is written straight into a return message; if that fails, the partly
// filled message is left unsent and an error is made from the call instead.
int StatusNotifierItem::replyProperty(sd_bus_message* call, const char* name) {
    const SdBus& api = bus_.api();
    sd_bus_message* reply = nullptr;
    if (api.sd_bus_message_new_method_return(call, &reply) < 0) return 0;
    Message owned(api, reply);
    if (!appendProperty(reply, name))
        return api.sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.UnknownProperty",
                                              "No property %s", name);
    return api.sd_bus_send(bus_.get(), reply, nullptr);
}

// Answers GetAll with an array of dictionary entries, each a name followed by its variant. Any
// failure gives up without sending, since a message with an open container cannot go out.
int StatusNotifierItem::replyAllProperties(sd_bus_message* call) {
    const SdBus& api = bus_.api();
    sd_bus_message* reply = nullptr;
    if (api.sd_bus_message_new_method_return(call, &reply) < 0) return 0;
    Message owned(api, reply);
    if (api.sd_bus_message_open_container(reply, 'a', "{sv}") < 0) return 0;
    for (const char* name : kProperties) {
        if (api.sd_bus_message_open_container(reply, 'e', "sv") < 0 ||
            api.sd_bus_message_append_basic(reply, 's', name) < 0 || !appendProperty(reply, name) ||
            api.sd_bus_message_close_container(reply) < 0)
            return 0;
    }
    if (api.sd_bus_message_close_container(reply) < 0) return 0;
    return api.sd_bus_send(bus_.get(), reply, nullptr);
}

// Appends the property as a variant.
bool StatusNotifierItem::appendProperty(sd_bus_message* reply, const char* name) {
    // For a variant, sd-bus takes the content's signature as an argument before the value, so "v",
    // "s", value writes a string inside a variant.
    const SdBus& api = bus_.api();
    const std::string_view property = name;
    auto text = [&](const char* value) {
        return api.sd_bus_message_append(reply, "v", "s", value) >= 0;
    };
    if (property == "Category") return text("ApplicationStatus");
    if (property == "Id") return text("huevista");
    if (property == "Title") return text("Huevista");
    if (property == "Status") return text("Active");
    if (property == "IconName") return text("");
    if (property == "WindowId") return api.sd_bus_message_append(reply, "v", "i", 0) >= 0;
    if (property == "ItemIsMenu") return api.sd_bus_message_append(reply, "v", "b", 0) >= 0;
    // Writes an array of (width, height, bytes) entries, one per picture, from which the panel can
    // choose a size. An empty list still writes a valid empty array, which the tooltip relies on.
    auto pixmaps = [&](const std::vector<Bitmap>& pictures) {
        if (api.sd_bus_message_open_container(reply, 'a', "(iiay)") < 0) return false;
        for (const Bitmap& picture : pictures) {
            const std::vector<std::uint8_t> bytes = NetworkOrderArgb(picture);
            if (api.sd_bus_message_open_container(reply, 'r', "iiay") < 0 ||
                api.sd_bus_message_append(reply, "ii", picture.width(), picture.height()) < 0 ||
                api.sd_bus_message_append_array(reply, 'y', bytes.data(), bytes.size()) < 0 ||
                api.sd_bus_message_close_container(reply) < 0)
                return false;
        }
        return api.sd_bus_message_close_container(reply) >= 0;
    };
    // The variant is opened by hand because its content is built piece by piece; its signature
    // must match exactly what `pixmaps` writes.
    if (property == "IconPixmap")
        return api.sd_bus_message_open_container(reply, 'v', "a(iiay)") >= 0 && pixmaps(pixmaps_) &&
               api.sd_bus_message_close_container(reply) >= 0;
    // A structure of icon name, icon pictures, title and text. The hint goes into the title, and
    // no pictures are given. The two closes end the structure first, then the variant.
    if (property == "ToolTip")
        return api.sd_bus_message_open_container(reply, 'v', "(sa(iiay)ss)") >= 0 &&
               api.sd_bus_message_open_container(reply, 'r', "sa(iiay)ss") >= 0 &&
               api.sd_bus_message_append(reply, "s", "") >= 0 && pixmaps({}) &&
               api.sd_bus_message_append(reply, "ss", toolTip_.c_str(), "") >= 0 &&
               api.sd_bus_message_close_container(reply) >= 0 &&
               api.sd_bus_message_close_container(reply) >= 0;
    // An unknown name has written nothing up to here; `replyProperty` turns this into the
    // UnknownProperty error.
    return false;
}

}  // namespace huevista::dbus
