#!/usr/bin/python3
"""A stand-in for the desktop portal on the session bus, for the Wayland end-to-end cases.

Owns org.freedesktop.portal.Desktop and serves /org/freedesktop/portal/desktop with the
portal's own interfaces, as the desktop portal documents them: every call answers with a
Request handle on the predicted path .../request/SENDER/TOKEN and later a Response signal
from that path, sent to the caller alone; sessions live on .../session/SENDER/TOKEN with
Close; each interface has its `version` through org.freedesktop.DBus.Properties.

  GlobalShortcuts  CreateSession, BindShortcuts, ListShortcuts; signals Activated and
                   Deactivated, sent only to the session's owner
  Screenshot       Screenshot (a PNG of one colour, as big as the X screen, written to a
                   file of ours) and PickColor
  OpenURI          OpenURI, recorded

Options choose how it behaves:
  --shortcuts bind|refuse|omit|absent
                                   bind: binds what is asked; refuse: answers BindShortcuts
                                   with response 1 (the user said no); omit: answers with
                                   success but binds none of them (the user unticked them
                                   in the desktop's dialog); absent: the interface is not
                                   there at all
  --screenshot RRGGBB|refuse|silent
                                   silent: returns the handle but never sends a Response
  --silent-calls [MEMBER,...]      the methods named (all of them, Properties included,
                                   when none is named) never reply
  --old-handles                    puts requests on paths of its own choosing, whatever
                                   handle_token says, as portals before 0.9 did
  --screenshot-size WxH            the picture's size when there is no DISPLAY to ask
  --log FILE                       appends each event (see Events below) to FILE as it
                                   happens, for tests that read a file more cheaply than
                                   they call over the bus

The test drives it through org.huevista.TestPortal at /org/huevista/TestPortal (bus name
org.huevista.TestPortal, taken once everything else is exported, so its owner appearing
means the portal is ready):
  Activate(s id) -> u             Activated and Deactivated for `id` to the owner of every
                                  open session that bound it; returns how many sessions
  ActivateSession(o session, s id)
                                  the same for one session even if it was closed (a late
                                  signal, which the client must ignore)
  Events() -> as                  what happened so far, one tab-separated line each:
      create-session SENDER SESSION
      bind SESSION ID DESCRIPTION PREFERRED_TRIGGER
      list SESSION
      session-closed SESSION client|disconnect
      screenshot SENDER REQUEST interactive=BOOL modal=BOOL
      screenshot-file PATH         (the picture answered with)
      file-deleted PATH            (noticed within 100 ms)
      pick-color SENDER REQUEST
      request-closed REQUEST
      request-close-unknown PATH   (Close where no request is, e.g. after silent calls)
      unanswered MEMBER [INTERFACE [PROPERTY]]
                                   (a call left without reply by --silent-calls; Get and
                                   GetAll with what they asked for)
      open-uri SENDER URI PARENT_WINDOW
      denied MEMBER SENDER WHY     (a call the real portal refuses)
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zlib

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
REQUEST_IFACE = "org.freedesktop.portal.Request"
SESSION_IFACE = "org.freedesktop.portal.Session"
SHORTCUTS_IFACE = "org.freedesktop.portal.GlobalShortcuts"
SCREENSHOT_IFACE = "org.freedesktop.portal.Screenshot"
OPEN_URI_IFACE = "org.freedesktop.portal.OpenURI"
PROPERTIES_IFACE = "org.freedesktop.DBus.Properties"
CONTROL_NAME = "org.huevista.TestPortal"
CONTROL_PATH = "/org/huevista/TestPortal"

ACCESS_DENIED = "org.freedesktop.DBus.Error.AccessDenied"
INVALID_ARGS = "org.freedesktop.DBus.Error.InvalidArgs"
TOKEN = re.compile(r"^[A-Za-z0-9_]+$")


class PortalError(dbus.DBusException):
    def __init__(self, name, message):
        super().__init__(message, name=name)


def sender_element(sender):
    """The caller's unique name as the portal writes it into object paths."""
    return sender.lstrip(":").replace(".", "_")


def png_of_one_colour(path, width, height, rgb):
    """An 8-bit RGB PNG filled with rgb, written without any imaging library."""
    row = b"\x00" + bytes(rgb) * width
    data = zlib.compress(row * height, 6)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) +
                  chunk(b"IEND", b""))


def x_screen_size(fallback):
    """The X screen's size, which a screenshot of the whole desktop has."""
    if not os.environ.get("DISPLAY"):
        return fallback
    try:
        info = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True,
                              timeout=5, check=True).stdout
    except (OSError, subprocess.SubprocessError):
        return fallback
    width = re.search(r"^\s*Width:\s*(\d+)", info, re.M)
    height = re.search(r"^\s*Height:\s*(\d+)", info, re.M)
    return (int(width.group(1)), int(height.group(1))) if width and height else fallback


class Portal:
    """State shared by the exported objects: options, sessions, requests, the record."""

    def __init__(self, bus, options):
        self.bus = bus
        self.options = options
        self.events = []
        self.sessions = {}  # path -> Session
        self.requests = {}  # path -> Request
        self.pending_replies = []  # callbacks of calls that never get an answer
        self.files = []  # screenshots written, newest last
        self.deleted = set()
        self.workdir = tempfile.mkdtemp(prefix="fake-portal.")
        self.serial = 0
        # Line-buffered, so a test reading the file sees each event as it happens.
        self.log = open(options.log, "a", buffering=1) if options.log else None

    def record(self, *fields):
        line = "\t".join(str(field) for field in fields)
        self.events.append(line)
        if self.log is not None:
            self.log.write(line + "\n")

    def silent(self, member):
        names = self.options.silent_calls
        return names is not None and ("all" in names or member in names)

    def answer(self, call, ok, err, handler, *args):
        """Runs a method's handler and replies with its result or its error; under
        --silent-calls keeps the callbacks and never replies. `call` is the member's name,
        or a tuple of it and the arguments worth recording."""
        call = (call,) if isinstance(call, str) else call
        if self.silent(call[0]):
            self.record("unanswered", *call)
            self.pending_replies.append((ok, err))
            return
        try:
            result = handler(*args)
        except dbus.DBusException as error:
            err(error)
            return
        ok(result)

    def new_request(self, sender, member, options):
        token = options.get("handle_token")
        if token is None or self.options.old_handles:
            self.serial += 1
            token = "t%d" % self.serial
        elif not TOKEN.match(str(token)):
            raise PortalError(INVALID_ARGS, "Invalid token: %s" % token)
        path = "%s/request/%s/%s" % (PORTAL_PATH, sender_element(sender), token)
        if path in self.requests:
            self.record("denied", member, sender, "request path in use: " + path)
            raise PortalError("org.freedesktop.DBus.Error.Failed", "%s is in use" % path)
        request = Request(self, path, sender)
        self.requests[path] = request
        return request

    def unicast_signal(self, destination, path, interface, member, signature, *args):
        """Signals of the portal go to one client, as the real portal sends them."""
        message = dbus.lowlevel.SignalMessage(path, interface, member)
        message.set_destination(destination)
        message.append(*args, signature=signature)
        self.bus.send_message(message)

    def respond_later(self, request, response, results):
        """The Response follows the method's return, as a backend's answer would."""

        def send():
            if request.path in self.requests:  # not closed meanwhile
                request.respond(response, results)
            return False

        GLib.idle_add(send)

    def session_of(self, path, sender, member):
        session = self.sessions.get(str(path))
        if session is None or session.closed:
            self.record("denied", member, sender, "no such session: %s" % path)
            raise PortalError(ACCESS_DENIED, "Invalid session")
        if session.owner != sender:
            self.record("denied", member, sender, "session of %s" % session.owner)
            raise PortalError(ACCESS_DENIED, "Invalid session")
        return session

    def client_gone(self, name, old_owner, new_owner):
        """A client that leaves the bus loses its sessions and requests."""
        if not name.startswith(":") or new_owner:
            return
        for session in list(self.sessions.values()):
            if session.owner == name and not session.closed:
                session.close("disconnect")
        for request in list(self.requests.values()):
            if request.owner == name:
                request.unexport()

    def activate(self, session, shortcut_id):
        stamp = dbus.UInt64(int(time.monotonic() * 1000))
        for member in ("Activated", "Deactivated"):
            self.unicast_signal(session.owner, PORTAL_PATH, SHORTCUTS_IFACE, member, "osta{sv}",
                                dbus.ObjectPath(session.path), shortcut_id, stamp,
                                dbus.Dictionary({}, signature="sv"))

    def note_deleted_files(self):
        """Records the pictures that are gone; true while some are still there."""
        for path in self.files:
            if path not in self.deleted and not os.path.exists(path):
                self.deleted.add(path)
                self.record("file-deleted", path)
        return len(self.deleted) < len(self.files)

    def watch_picture(self):
        """Looks for the client deleting its pictures every 100 ms while one is left."""
        if len(self.deleted) + 1 == len(self.files):
            GLib.timeout_add(100, self.note_deleted_files)

    def cleanup(self):
        shutil.rmtree(self.workdir, ignore_errors=True)


class Request(dbus.service.Object):
    def __init__(self, portal, path, owner):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path
        self.owner = owner

    def respond(self, response, results):
        self.portal.unicast_signal(self.owner, self.path, REQUEST_IFACE, "Response", "ua{sv}",
                                   dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
        self.unexport()

    def unexport(self):
        if self.portal.requests.pop(self.path, None) is not None:
            self.remove_from_connection()

    @dbus.service.method(REQUEST_IFACE, in_signature="", out_signature="",
                         sender_keyword="sender")
    def Close(self, sender=None):
        if sender != self.owner:
            self.portal.record("denied", "Request.Close", sender, "request of " + self.owner)
            raise PortalError(ACCESS_DENIED, "Portal operation not allowed: Unmatched caller")
        self.portal.record("request-closed", self.path)
        self.unexport()


class GoneRequests(dbus.service.FallbackObject):
    """Every request path without a request: a Close there, on a request that never was
    or has already answered, is noted and fails as it does on the real portal."""

    def __init__(self, portal):
        super().__init__(portal.bus, PORTAL_PATH + "/request")
        self.portal = portal

    @dbus.service.method(REQUEST_IFACE, in_signature="", out_signature="",
                         rel_path_keyword="path")
    def Close(self, path=None):
        self.portal.record("request-close-unknown", PORTAL_PATH + "/request" + path)
        raise PortalError("org.freedesktop.DBus.Error.UnknownObject", "No such object")


class Session(dbus.service.Object):
    def __init__(self, portal, path, owner):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path
        self.owner = owner
        self.shortcuts = {}  # id -> {description, preferred_trigger}
        self.closed = False

    def close(self, why):
        self.closed = True
        self.portal.record("session-closed", self.path, why)
        self.remove_from_connection()

    @dbus.service.method(SESSION_IFACE, in_signature="", out_signature="",
                         sender_keyword="sender")
    def Close(self, sender=None):
        if sender != self.owner:
            self.portal.record("denied", "Session.Close", sender, "session of " + self.owner)
            raise PortalError(ACCESS_DENIED, "Portal operation not allowed: Unmatched caller")
        self.close("client")

    @dbus.service.method(PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SESSION_IFACE and name == "version":
            return dbus.UInt32(1, variant_level=1)
        raise PortalError(INVALID_ARGS, "No such property %s.%s" % (interface, name))

    @dbus.service.method(PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == SESSION_IFACE:
            return {"version": dbus.UInt32(1)}
        raise PortalError(INVALID_ARGS, "No such interface " + interface)


ASYNC = dict(sender_keyword="sender", async_callbacks=("ok", "err"))


class Properties(dbus.service.Object):
    """The version of each interface the portal object offers."""

    @dbus.service.method(PROPERTIES_IFACE, in_signature="ss", out_signature="v", **ASYNC)
    def Get(self, interface, name, sender=None, ok=None, err=None):
        self.portal.answer(("Get", interface, name), ok, err, self._property, interface, name)

    @dbus.service.method(PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}", **ASYNC)
    def GetAll(self, interface, sender=None, ok=None, err=None):
        self.portal.answer(("GetAll", interface), ok, err, self._properties, interface)

    @dbus.service.method(PROPERTIES_IFACE, in_signature="ssv", out_signature="")
    def Set(self, interface, name, value):
        raise PortalError("org.freedesktop.DBus.Error.PropertyReadOnly", "'%s' is read-only" % name)

    def _property(self, interface, name):
        values = self._properties(interface)
        if name not in values:
            raise PortalError(INVALID_ARGS, "No such property '%s'" % name)
        return values[name]

    def _properties(self, interface):
        versions = self.versions()
        if interface not in versions:
            raise PortalError(INVALID_ARGS, "No such interface '%s'" % interface)
        return dbus.Dictionary({"version": dbus.UInt32(versions[interface], variant_level=1)},
                               signature="sv")

    def versions(self):
        return {SCREENSHOT_IFACE: 2, OPEN_URI_IFACE: 4}


class GlobalShortcuts(dbus.service.Object):
    def versions(self):
        return dict(super().versions(), **{SHORTCUTS_IFACE: 1})

    @dbus.service.method(SHORTCUTS_IFACE, in_signature="a{sv}", out_signature="o", **ASYNC)
    def CreateSession(self, options, sender=None, ok=None, err=None):
        self.portal.answer("CreateSession", ok, err, self._create_session, options, sender)

    @dbus.service.method(SHORTCUTS_IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         **ASYNC)
    def BindShortcuts(self, session_handle, shortcuts, parent_window, options, sender=None,
                      ok=None, err=None):
        self.portal.answer("BindShortcuts", ok, err, self._bind_shortcuts, session_handle,
                           shortcuts, options, sender)

    @dbus.service.method(SHORTCUTS_IFACE, in_signature="oa{sv}", out_signature="o", **ASYNC)
    def ListShortcuts(self, session_handle, options, sender=None, ok=None, err=None):
        self.portal.answer("ListShortcuts", ok, err, self._list_shortcuts, session_handle,
                           options, sender)

    # Declared for introspection; sent with unicast_signal, as dbus-python's own signals
    # cannot be addressed to one client.
    @dbus.service.signal(SHORTCUTS_IFACE, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS_IFACE, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    def _create_session(self, options, sender):
        token = options.get("session_handle_token")
        if token is None or not TOKEN.match(str(token)):
            raise PortalError(INVALID_ARGS, "Invalid session token: %s" % token)
        path = "%s/session/%s/%s" % (PORTAL_PATH, sender_element(sender), token)
        if path in self.portal.sessions and not self.portal.sessions[path].closed:
            raise PortalError("org.freedesktop.DBus.Error.Failed", "%s is in use" % path)
        request = self.portal.new_request(sender, "CreateSession", options)
        self.portal.sessions[path] = Session(self.portal, path, sender)
        self.portal.record("create-session", sender, path)
        # The real portal answers with the path as a string.
        self.portal.respond_later(request, 0, {"session_handle": dbus.String(path)})
        return dbus.ObjectPath(request.path)

    def _bind_shortcuts(self, session_handle, shortcuts, options, sender):
        session = self.portal.session_of(session_handle, sender, "BindShortcuts")
        request = self.portal.new_request(sender, "BindShortcuts", options)
        for shortcut_id, details in shortcuts:
            self.portal.record("bind", session.path, shortcut_id, details.get("description", ""),
                               details.get("preferred_trigger", ""))
        if self.portal.options.shortcuts == "refuse":
            self.portal.respond_later(request, 1, {})
        elif self.portal.options.shortcuts == "omit":
            self.portal.respond_later(request, 0, {"shortcuts": self._described(session)})
        else:
            for shortcut_id, details in shortcuts:
                session.shortcuts[str(shortcut_id)] = details
            self.portal.respond_later(request, 0, {"shortcuts": self._described(session)})
        return dbus.ObjectPath(request.path)

    def _list_shortcuts(self, session_handle, options, sender):
        session = self.portal.session_of(session_handle, sender, "ListShortcuts")
        request = self.portal.new_request(sender, "ListShortcuts", options)
        self.portal.record("list", session.path)
        self.portal.respond_later(request, 0, {"shortcuts": self._described(session)})
        return dbus.ObjectPath(request.path)

    @staticmethod
    def _described(session):
        """The bound shortcuts as the portal returns them: with the trigger it chose."""
        return dbus.Array([
            dbus.Struct((shortcut_id, dbus.Dictionary({
                "description": dbus.String(details.get("description", "")),
                "trigger_description": dbus.String(details.get("preferred_trigger", "")),
            }, signature="sv"))) for shortcut_id, details in session.shortcuts.items()
        ], signature="(sa{sv})")


class Screenshot(dbus.service.Object):
    @dbus.service.method(SCREENSHOT_IFACE, in_signature="sa{sv}", out_signature="o", **ASYNC)
    def Screenshot(self, parent_window, options, sender=None, ok=None, err=None):
        self.portal.answer("Screenshot", ok, err, self._screenshot, options, sender)

    @dbus.service.method(SCREENSHOT_IFACE, in_signature="sa{sv}", out_signature="o", **ASYNC)
    def PickColor(self, parent_window, options, sender=None, ok=None, err=None):
        self.portal.answer("PickColor", ok, err, self._pick_color, options, sender)

    def _screenshot(self, options, sender):
        request = self.portal.new_request(sender, "Screenshot", options)
        self.portal.record("screenshot", sender, request.path,
                           "interactive=%s" % bool(options.get("interactive", False)),
                           "modal=%s" % bool(options.get("modal", True)))
        answer = self.portal.options.screenshot
        if answer == "refuse":
            self.portal.respond_later(request, 1, {})
        elif answer != "silent":
            # Named as desktops name them, with spaces, so the URI carries escapes.
            uri = "file://" + urllib.parse.quote(self._write_picture(answer))
            self.portal.respond_later(request, 0, {"uri": dbus.String(uri)})
        return dbus.ObjectPath(request.path)

    def _pick_color(self, options, sender):
        request = self.portal.new_request(sender, "PickColor", options)
        self.portal.record("pick-color", sender, request.path)
        answer = self.portal.options.screenshot
        if answer == "refuse":
            self.portal.respond_later(request, 1, {})
        elif answer != "silent":
            colour = dbus.Struct([dbus.Double(c / 255.0) for c in bytes.fromhex(answer)])
            self.portal.respond_later(request, 0, {"color": colour})
        return dbus.ObjectPath(request.path)

    def _write_picture(self, colour):
        size = x_screen_size(self.portal.options.screenshot_size)
        self.portal.serial += 1
        path = os.path.join(self.portal.workdir, "Screenshot from test %d.png" % self.portal.serial)
        png_of_one_colour(path, size[0], size[1], bytes.fromhex(colour))
        self.portal.files.append(path)
        self.portal.record("screenshot-file", path)
        self.portal.watch_picture()
        return path


class OpenURI(dbus.service.Object):
    @dbus.service.method(OPEN_URI_IFACE, in_signature="ssa{sv}", out_signature="o", **ASYNC)
    def OpenURI(self, parent_window, uri, options, sender=None, ok=None, err=None):
        self.portal.answer("OpenURI", ok, err, self._open_uri, parent_window, uri, options, sender)

    def _open_uri(self, parent_window, uri, options, sender):
        request = self.portal.new_request(sender, "OpenURI", options)
        self.portal.record("open-uri", sender, uri, parent_window)
        self.portal.respond_later(request, 0, {})
        return dbus.ObjectPath(request.path)


class Control(dbus.service.Object):
    def __init__(self, portal):
        super().__init__(portal.bus, CONTROL_PATH)
        self.portal = portal

    @dbus.service.method(CONTROL_NAME, in_signature="s", out_signature="u")
    def Activate(self, shortcut_id):
        sessions = [session for session in self.portal.sessions.values()
                    if not session.closed and shortcut_id in session.shortcuts]
        for session in sessions:
            self.portal.activate(session, shortcut_id)
        return dbus.UInt32(len(sessions))

    @dbus.service.method(CONTROL_NAME, in_signature="os", out_signature="")
    def ActivateSession(self, session_handle, shortcut_id):
        session = self.portal.sessions.get(str(session_handle))
        if session is None:
            raise PortalError(INVALID_ARGS, "there never was a session %s" % session_handle)
        self.portal.activate(session, shortcut_id)

    @dbus.service.method(CONTROL_NAME, in_signature="", out_signature="as")
    def Events(self):
        self.portal.note_deleted_files()
        return dbus.Array(self.portal.events, signature="s")


def portal_class(shortcuts):
    """The portal object's class: GlobalShortcuts only when it is not --shortcuts absent,
    so that a client sees neither its methods nor its version."""
    bases = (Screenshot, OpenURI)
    if shortcuts != "absent":
        bases = (GlobalShortcuts,) + bases
    return type("Desktop", bases + (Properties,), {})


def parse_options(argv):
    def colour_or(*words):
        def parse(text):
            if text in words or re.fullmatch(r"[0-9A-Fa-f]{6}", text):
                return text
            raise argparse.ArgumentTypeError("expected RRGGBB or one of " + ", ".join(words))
        return parse

    def size(text):
        match = re.fullmatch(r"(\d+)x(\d+)", text)
        if not match:
            raise argparse.ArgumentTypeError("expected WxH")
        return int(match.group(1)), int(match.group(2))

    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--shortcuts", choices=("bind", "refuse", "omit", "absent"),
                        default="bind")
    parser.add_argument("--screenshot", type=colour_or("refuse", "silent"), default="808080")
    parser.add_argument("--silent-calls", nargs="?", const="all", default=None,
                        type=lambda text: set(text.split(",")))
    parser.add_argument("--screenshot-size", type=size, default=(1280, 800))
    parser.add_argument("--old-handles", action="store_true")
    parser.add_argument("--log")
    return parser.parse_args(argv)


def main(argv):
    options = parse_options(argv)
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, options)
    desktop = portal_class(options.shortcuts)(bus, PORTAL_PATH)
    desktop.portal = portal
    GoneRequests(portal)
    Control(portal)
    bus.add_signal_receiver(portal.client_gone, "NameOwnerChanged", "org.freedesktop.DBus",
                            "org.freedesktop.DBus", "/org/freedesktop/DBus")
    names = [dbus.service.BusName(PORTAL_NAME, bus, do_not_queue=True),
             dbus.service.BusName(CONTROL_NAME, bus, do_not_queue=True)]
    loop = GLib.MainLoop()
    for signal in (2, 15):  # SIGINT, SIGTERM: leave no pictures behind
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal, loop.quit)
    try:
        loop.run()
    finally:
        del names
        portal.cleanup()


if __name__ == "__main__":
    main(sys.argv[1:])
