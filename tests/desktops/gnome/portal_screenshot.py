#!/usr/bin/env python3
"""Takes one screenshot through org.freedesktop.portal.Screenshot without a dialog, as the
program asks for it, and prints how long the answer took and the picture's file:
   portal_screenshot.py [--remove] [SECONDS]
Waits up to SECONDS (default 30) for the answer. Exits 0 with a picture, 1 when the portal
refused or cancelled, 2 when no answer came. With --remove the picture's file is removed."""
import os
import sys
import time
import urllib.parse

from gi.repository import Gio, GLib

args = sys.argv[1:]
remove = bool(args) and args[0] == '--remove'
if remove:
    args = args[1:]
seconds = int(args[0]) if args else 30

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
token = 'huevista_test_%d' % os.getpid()
sender = bus.get_unique_name()[1:].replace('.', '_')
handle = '/org/freedesktop/portal/desktop/request/%s/%s' % (sender, token)
answer = {}
loop = GLib.MainLoop()


def on_response(_bus, _sender, _path, _interface, _signal, parameters):
    answer['code'], answer['results'] = parameters.unpack()
    answer['at'] = time.monotonic()
    loop.quit()


# Subscribed before the call, so that a quick answer is not missed.
bus.signal_subscribe('org.freedesktop.portal.Desktop', 'org.freedesktop.portal.Request',
                     'Response', handle, None, Gio.DBusSignalFlags.NO_MATCH_RULE, on_response)
start = time.monotonic()
options = {'handle_token': GLib.Variant('s', token), 'interactive': GLib.Variant('b', False)}
bus.call_sync('org.freedesktop.portal.Desktop', '/org/freedesktop/portal/desktop',
              'org.freedesktop.portal.Screenshot', 'Screenshot',
              GLib.Variant('(sa{sv})', ('', options)), None, Gio.DBusCallFlags.NONE,
              seconds * 1000, None)
GLib.timeout_add_seconds(seconds, loop.quit)
loop.run()
if 'code' not in answer:
    print('no answer within %d s' % seconds)
    sys.exit(2)
took = answer['at'] - start
if answer['code'] != 0:
    print('answer %d after %.3f s: %s' % (answer['code'], took, answer['results']))
    sys.exit(1)
path = urllib.parse.unquote(urllib.parse.urlparse(answer['results']['uri']).path)
print('picture after %.3f s: %s' % (took, path))
if remove:
    os.remove(path)
