#!/usr/bin/python3
"""A StatusNotifierWatcher on the session bus, for the Wayland end-to-end cases.

Owns org.kde.StatusNotifierWatcher and serves /StatusNotifierWatcher as a desktop's tray
host does: RegisterStatusNotifierItem(s) takes a bus name (the item is then at
/StatusNotifierItem) or an object path (the item is then the caller's, at that path),
announces StatusNotifierItemRegistered("NAME/PATH") and lists the item in the property
RegisteredStatusNotifierItems until its name leaves the bus
(StatusNotifierItemUnregistered); IsStatusNotifierHostRegistered is true, ProtocolVersion 0.
A registration of a name that has no owner is refused, as desktops refuse it.

The test restarts it by killing it and starting it again; the new watcher knows nothing
of the old registrations, so an item listed by it has registered again. Besides, on the
same object, org.huevista.TestWatcher offers
  Registrations() -> as   every RegisterStatusNotifierItem call this watcher answered, one
                          tab-separated line each: SENDER ARGUMENT ITEM (ITEM is
                          NAME/PATH, or "refused" with why)
The name is taken once everything is exported, so its owner appearing means it is ready.
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER_NAME = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
WATCHER_IFACE = "org.kde.StatusNotifierWatcher"
CONTROL_IFACE = "org.huevista.TestWatcher"
PROPERTIES_IFACE = "org.freedesktop.DBus.Properties"
ITEM_PATH = "/StatusNotifierItem"


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, WATCHER_PATH)
        self.bus = bus
        self.items = []  # "NAME/PATH", in the order they registered
        self.registrations = []
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus",
                                "/org/freedesktop/DBus")

    def has_owner(self, name):
        daemon = self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
        return bool(daemon.NameHasOwner(name, dbus_interface="org.freedesktop.DBus"))

    @dbus.service.method(WATCHER_IFACE, in_signature="s", out_signature="",
                         sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        if service.startswith("/"):
            name, path = sender, service
        else:
            name, path = service, ITEM_PATH
        if not self.has_owner(name):
            self.registrations.append("%s\t%s\trefused: %s has no owner" % (sender, service, name))
            raise dbus.DBusException("%s is not on the bus" % name,
                                     name="org.freedesktop.DBus.Error.InvalidArgs")
        item = name + path
        self.registrations.append("%s\t%s\t%s" % (sender, service, item))
        if item not in self.items:
            self.items.append(item)
            self.StatusNotifierItemRegistered(item)

    @dbus.service.method(WATCHER_IFACE, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER_IFACE, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER_IFACE, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WATCHER_IFACE, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def name_owner_changed(self, name, old_owner, new_owner):
        """An item whose bus name leaves (or changes hands) is no longer listed."""
        if not old_owner:
            return
        for item in list(self.items):
            if item.split("/", 1)[0] in (name, old_owner):
                self.items.remove(item)
                self.StatusNotifierItemUnregistered(item)

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        values = self.GetAll(interface)
        if name not in values:
            raise dbus.DBusException("No such property '%s'" % name,
                                     name="org.freedesktop.DBus.Error.InvalidArgs")
        return values[name]

    @dbus.service.method(PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface != WATCHER_IFACE:
            raise dbus.DBusException("No such interface '%s'" % interface,
                                     name="org.freedesktop.DBus.Error.InvalidArgs")
        return dbus.Dictionary(self.properties(), signature="sv")

    @dbus.service.method(CONTROL_IFACE, in_signature="", out_signature="as")
    def Registrations(self):
        return dbus.Array(self.registrations, signature="s")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    Watcher(bus)
    name = dbus.service.BusName(WATCHER_NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    for signal in (2, 15):  # SIGINT, SIGTERM
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal, loop.quit)
    loop.run()
    del name


if __name__ == "__main__":
    main()
    sys.exit(0)
