#!/usr/bin/python3
"""A stand-in for KWin's org.kde.KWin.ScreenShot2, serving the X screen.

The KDE portal takes its screenshots from KWin's ScreenShot2 interface. KWin 6.3 offers it
from its screenshot effect, which loads only when KWin composites with OpenGL, and its
virtual backend composites with OpenGL only on a DRM device: in a container whose kernel
has no DRM at all, KWin composites with QPainter and nobody owns the name. The session
(scripts/kde-session.sh) then starts this in KWin's place.

It answers as KWin does: CaptureWorkspace, CaptureActiveScreen and CaptureScreen reply
with the picture's metadata (a{sv}: type raw, width, height, stride, format 4, which is
QImage::Format_RGB32, scale) and then write its raw rows to the pipe they were given,
closing it at the end; the portal reads the pipe only once the reply has come. Version is
a property, as KWin's is.

The picture is the X screen as Xwayland holds it: black where no X window is (KWin here has
no wallpaper), and every viewable top-level X window drawn from its own pixels, which
rootless Xwayland keeps for each, bottom to top in X's stacking order. Native Wayland
windows are not in it: the cases show their colours in X windows. With --log FILE each
capture is appended to FILE as "METHOD WIDTHxHEIGHT WINDOWS".
"""

import argparse
import ctypes
import ctypes.util
import os
import threading

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.kde.KWin.ScreenShot2"
PATH = "/org/kde/KWin/ScreenShot2"
VERSION = 4
QIMAGE_FORMAT_RGB32 = 4


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to those read here.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("c_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


IS_VIEWABLE = 2
INPUT_OUTPUT = 1
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)

xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(XWindowAttributes)]
xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window that goes away between the listing and its picture is left out, not fatal.
ignore_errors = ERROR_HANDLER(lambda display, event: 0)
xlib.XSetErrorHandler(ignore_errors)


class Screen:
    def __init__(self):
        self.display = xlib.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("screenshot2_standin: cannot open the X display")
        self.root = xlib.XDefaultRootWindow(self.display)
        attributes = XWindowAttributes()
        xlib.XGetWindowAttributes(self.display, self.root, ctypes.byref(attributes))
        self.width, self.height = attributes.width, attributes.height

    def windows(self):
        """The root's viewable InputOutput children, bottom first, with their geometry."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not xlib.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                               ctypes.byref(children), ctypes.byref(count)):
            return []
        ids = [children[i] for i in range(count.value)]
        if children:
            xlib.XFree(children)
        found = []
        for window in ids:
            attributes = XWindowAttributes()
            if not xlib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
                continue
            if attributes.map_state != IS_VIEWABLE or attributes.c_class != INPUT_OUTPUT:
                continue
            found.append((window, attributes.x + attributes.border_width,
                          attributes.y + attributes.border_width, attributes.width,
                          attributes.height))
        return found

    def picture(self):
        """The screen as QImage::Format_RGB32 rows, and the windows drawn in it."""
        stride = self.width * 4
        image = bytearray(b"\x00\x00\x00\xff" * (self.width * self.height))
        drawn = []
        for window, x, y, width, height in self.windows():
            # XGetImage wants a rectangle inside the screen: clip to it.
            left, top = max(x, 0), max(y, 0)
            right, bottom = min(x + width, self.width), min(y + height, self.height)
            if right <= left or bottom <= top:
                continue
            ximage = xlib.XGetImage(self.display, window, left - x, top - y, right - left,
                                    bottom - top, ALL_PLANES, Z_PIXMAP)
            if not ximage:
                continue
            got = ximage.contents
            if got.bits_per_pixel == 32 and got.byte_order == 0:
                # Little-endian 32-bit pixels are B, G, R and a pad byte, as RGB32 is.
                rows = ctypes.string_at(got.data, got.bytes_per_line * got.height)
                span = (right - left) * 4
                for row in range(got.height):
                    start = (top + row) * stride + left * 4
                    image[start:start + span] = rows[row * got.bytes_per_line:
                                                     row * got.bytes_per_line + span]
                    image[start + 3:start + span:4] = b"\xff" * (right - left)
                drawn.append("0x%x" % window)
            # What XDestroyImage does for an image of XGetImage: its rows, then itself.
            xlib.XFree(got.data)
            xlib.XFree(ximage)
        xlib.XSync(self.display, 0)
        return bytes(image), drawn


class ScreenShot2(dbus.service.Object):
    def __init__(self, bus, screen, log):
        super().__init__(bus, PATH)
        self.screen = screen
        self.log = log

    def capture(self, method, pipe):
        descriptor = pipe.take()
        data, drawn = self.screen.picture()
        if self.log:
            with open(self.log, "a") as log:
                print(method, "%dx%d" % (self.screen.width, self.screen.height), *drawn, file=log)

        def write():
            # The portal made the pipe non-blocking; write all of it, as KWin does.
            os.set_blocking(descriptor, True)
            try:
                with os.fdopen(descriptor, "wb") as out:
                    out.write(data)
            except OSError:
                pass

        # The reply goes first: the portal reads the pipe only once it has the metadata.
        GLib.idle_add(lambda: threading.Thread(target=write, daemon=True).start() and False)
        return dbus.Dictionary({
            "type": "raw",
            "width": dbus.UInt32(self.screen.width),
            "height": dbus.UInt32(self.screen.height),
            "stride": dbus.UInt32(self.screen.width * 4),
            "format": dbus.UInt32(QIMAGE_FORMAT_RGB32),
            "scale": dbus.Double(1.0),
        }, signature="sv")

    @dbus.service.method(NAME, in_signature="a{sv}h", out_signature="a{sv}")
    def CaptureWorkspace(self, options, pipe):
        return self.capture("CaptureWorkspace", pipe)

    @dbus.service.method(NAME, in_signature="a{sv}h", out_signature="a{sv}")
    def CaptureActiveScreen(self, options, pipe):
        return self.capture("CaptureActiveScreen", pipe)

    @dbus.service.method(NAME, in_signature="sa{sv}h", out_signature="a{sv}")
    def CaptureScreen(self, name, options, pipe):
        return self.capture("CaptureScreen", pipe)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == NAME and name == "Version":
            return dbus.UInt32(VERSION)
        raise dbus.exceptions.DBusException(
            "no property %s.%s" % (interface, name),
            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        values = {"Version": dbus.UInt32(VERSION)} if interface == NAME else {}
        return dbus.Dictionary(values, signature="sv")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", help="append each capture to this file")
    arguments = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = ScreenShot2(bus, Screen(), arguments.log)
    # The name last, once the object serves: its owner appearing means the stand-in is ready.
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del service, name


if __name__ == "__main__":
    main()
