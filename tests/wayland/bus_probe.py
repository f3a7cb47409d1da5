#!/usr/bin/python3
"""Reads from the session bus what the Wayland cases' shell scripts cannot parse from
gdbus, one fact a line.

  bus_probe.py item NAME
      reads the StatusNotifierItem that NAME serves at /StatusNotifierItem and prints
      "PROPERTY<TAB>VALUE" for its plain properties, "ToolTipTitle<TAB>..." for the title
      of its ToolTip and "IconPixmap<TAB>W H VERDICT" for each of its pixmaps, where
      VERDICT is "ok" for a square ARGB32 picture with at least one pixel not transparent
      and otherwise says what is wrong with it
Exits with 1, saying why on stderr, when the call fails.
"""

import sys

import dbus

ITEM_IFACE = "org.kde.StatusNotifierItem"


def pixmap_verdict(width, height, data):
    if width <= 0 or width != height:
        return "not square"
    if len(data) != width * height * 4:
        return "%d bytes for %d pixels" % (len(data), width * height)
    if not any(data[i] for i in range(0, len(data), 4)):  # alpha leads each pixel
        return "fully transparent"
    return "ok"


def print_item(bus, name):
    proxy = bus.get_object(name, "/StatusNotifierItem", introspect=False)
    values = proxy.GetAll(ITEM_IFACE, dbus_interface="org.freedesktop.DBus.Properties",
                          timeout=5)
    for key, value in sorted(values.items()):
        if key == "ToolTip":
            print("ToolTipTitle\t%s" % value[2])
        elif key == "IconPixmap":
            for width, height, data in value:
                print("IconPixmap\t%d %d %s" % (width, height,
                                                pixmap_verdict(width, height, bytes(data))))
        elif isinstance(value, dbus.Boolean):
            print("%s\t%s" % (key, "true" if value else "false"))
        elif isinstance(value, (dbus.String, dbus.ObjectPath, dbus.Int32, dbus.UInt32)):
            print("%s\t%s" % (key, value))


def main(argv):
    bus = dbus.SessionBus()
    try:
        if len(argv) == 2 and argv[0] == "item":
            print_item(bus, argv[1])
        else:
            sys.exit(__doc__)
    except dbus.DBusException as error:
        print("bus_probe: %s" % error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1:])
