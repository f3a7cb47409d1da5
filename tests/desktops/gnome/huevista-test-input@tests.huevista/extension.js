// Input and read-back for Huevista's GNOME cases, and nothing else: never install it in a
// session someone uses. scripts/gnome-session.sh copies it into the test user's fresh home
// and enables it.
//
// Xwayland's XTEST moves only Xwayland's idea of the pointer: mutter, which owns the real
// one, never hears of it, so X clients there do not reliably see those clicks. Events from
// Clutter's virtual devices come in through mutter's seat as a real mouse's and keyboard's
// would, and reach Wayland and Xwayland clients alike.
//
// On the session bus as tests.huevista.TestInput, at /tests/huevista/TestInput:
//   MovePointer(x, y)          the pointer to stage (x, y)
//   Button(button, pressed)    1 left, 2 middle, 3 right
//   Click(x, y, button)        a move, a press and a release
//   Key(keyval, pressed)       an X keysym (0xff1b Escape, 0xffe3 Control_L, ...)
//   Windows() -> as            "x y width height layer focus client title", one a window,
//                              as mutter has them (frame rectangles, stacking bottom first)
//   Pixels(x, y, width, height) -> as
//                              RRGGBB of what the stage shows, row by row, without the
//                              pointer: what the user sees
//   SavePicture(path)          a PNG of the whole stage, without the pointer, at path
//   State() -> a{sv}           whether the overview shows, whether start-up is over
import Clutter from 'gi://Clutter';
import GLib from 'gi://GLib';
import Gio from 'gi://Gio';
import GdkPixbuf from 'gi://GdkPixbuf';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const BUS_NAME = 'tests.huevista.TestInput';
const OBJECT_PATH = '/tests/huevista/TestInput';
const INTERFACE = `<node>
  <interface name="tests.huevista.TestInput">
    <method name="MovePointer">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Button">
      <arg type="u" name="button" direction="in"/>
      <arg type="b" name="pressed" direction="in"/>
    </method>
    <method name="Click">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
      <arg type="u" name="button" direction="in"/>
    </method>
    <method name="Key">
      <arg type="u" name="keyval" direction="in"/>
      <arg type="b" name="pressed" direction="in"/>
    </method>
    <method name="Windows">
      <arg type="as" name="windows" direction="out"/>
    </method>
    <method name="Pixels">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
      <arg type="i" name="width" direction="in"/>
      <arg type="i" name="height" direction="in"/>
      <arg type="as" name="pixels" direction="out"/>
    </method>
    <method name="SavePicture">
      <arg type="s" name="path" direction="in"/>
    </method>
    <method name="State">
      <arg type="a{sv}" name="state" direction="out"/>
    </method>
  </interface>
</node>`;

const CLIENT_TYPES = {
    [Meta.WindowClientType.WAYLAND]: 'wayland',
    [Meta.WindowClientType.X11]: 'x11',
};

const hex = value => Math.round(value).toString(16).toUpperCase().padStart(2, '0');

export default class TestInputExtension extends Extension {
    enable() {
        const seat = Clutter.get_default_backend().get_default_seat();
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);

        // A session starts in the overview, which dims the background and covers the
        // windows; the cases want the desktop itself. Extensions are enabled while the
        // shell starts or, on a busy machine, after it has: told in time that it has no
        // overview, the shell zooms straight onto the workspace, as GNOME Classic does;
        // otherwise the overview is closed once the start-up is over.
        const startingUp = Boolean(Main.layoutManager._startingUp);
        console.log(`huevista-test-input: enabled ${startingUp ? 'during' : 'after'} the start-up`);
        if (startingUp) {
            this._hadOverview = Main.sessionMode.hasOverview;
            Main.sessionMode.hasOverview = false;
            this._startupId = Main.layoutManager.connect('startup-complete', () => {
                Main.sessionMode.hasOverview = this._hadOverview;
                Main.layoutManager.disconnect(this._startupId);
                this._startupId = 0;
                this._leaveOverview();
            });
        } else {
            this._leaveOverview();
        }

        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._object.export(Gio.DBus.session, OBJECT_PATH);
        // Owned last, so that a name on the bus means every method works.
        this._nameId = Gio.bus_own_name(Gio.BusType.SESSION, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._nameId);
        this._object.unexport();
        this._object = null;
        if (this._startupId) {
            Main.layoutManager.disconnect(this._startupId);
            Main.sessionMode.hasOverview = this._hadOverview;
            this._startupId = 0;
        }
        this._pointer.run_dispose();
        this._keyboard.run_dispose();
        this._pointer = this._keyboard = null;
    }

    _leaveOverview() {
        if (Main.overview.visible)
            Main.overview.hide();
    }

    _now() {
        return GLib.get_monotonic_time();
    }

    MovePointer(x, y) {
        this._pointer.notify_absolute_motion(this._now(), x, y);
    }

    Button(button, pressed) {
        this._pointer.notify_button(this._now(), button,
            pressed ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED);
    }

    Click(x, y, button) {
        this.MovePointer(x, y);
        this.Button(button, true);
        this.Button(button, false);
    }

    Key(keyval, pressed) {
        this._keyboard.notify_keyval(this._now(), keyval,
            pressed ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
    }

    Windows() {
        return global.get_window_actors().map(actor => {
            const window = actor.get_meta_window();
            const rect = window.get_frame_rect();
            const layer = window.is_above() ? 'above' : 'normal';
            const focus = window.has_focus() ? 'focus' : 'nofocus';
            const client = CLIENT_TYPES[window.get_client_type()] ?? 'other';
            const hidden = window.is_hidden() || !actor.visible;
            return [rect.x, rect.y, rect.width, rect.height,
                hidden ? 'hidden' : layer, focus, client, window.get_title() ?? ''].join(' ');
        });
    }

    // The stage's pixels of a rectangle, painted afresh, as a PNG decoded here: one call
    // for the whole rectangle, however large.
    PixelsAsync([x, y, width, height], invocation) {
        const stream = Gio.MemoryOutputStream.new_resizable();
        const shooter = new Shell.Screenshot();
        shooter.screenshot_area(x, y, width, height, stream, (_shooter, result) => {
            try {
                shooter.screenshot_area_finish(result);
                stream.close(null);
                const loader = new GdkPixbuf.PixbufLoader();
                loader.write_bytes(stream.steal_as_bytes());
                loader.close();
                const picture = loader.get_pixbuf();
                const data = picture.get_pixels();
                const stride = picture.get_rowstride();
                const channels = picture.get_n_channels();
                const pixels = [];
                for (let row = 0; row < picture.get_height(); row++) {
                    for (let column = 0; column < picture.get_width(); column++) {
                        const at = row * stride + column * channels;
                        pixels.push(hex(data[at]) + hex(data[at + 1]) + hex(data[at + 2]));
                    }
                }
                invocation.return_value(new GLib.Variant('(as)', [pixels]));
            } catch (error) {
                invocation.return_error_literal(Gio.DBusError, Gio.DBusError.FAILED,
                    `no picture of ${width}x${height}+${x}+${y}: ${error.message}`);
            }
        });
    }

    SavePictureAsync([path], invocation) {
        const file = Gio.File.new_for_path(path);
        const stream = file.replace(null, false, Gio.FileCreateFlags.NONE, null);
        const shooter = new Shell.Screenshot();
        shooter.screenshot_area(0, 0, global.screen_width, global.screen_height, stream,
            (_shooter, result) => {
                try {
                    shooter.screenshot_area_finish(result);
                    stream.close(null);
                    invocation.return_value(null);
                } catch (error) {
                    invocation.return_error_literal(Gio.DBusError, Gio.DBusError.FAILED,
                        `no picture at ${path}: ${error.message}`);
                }
            });
    }

    State() {
        return {
            'overview': new GLib.Variant('b', Main.overview.visible),
            'starting-up': new GLib.Variant('b', Boolean(Main.layoutManager._startingUp)),
        };
    }
}
