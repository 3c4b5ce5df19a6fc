// Kazelo's bridge inside GNOME Shell: what no Wayland client may ask of mutter, over D-Bus on
// the session bus (name org.kazelo.Bridge, object /org/kazelo/Bridge): the window in front
// and the titles of windows, activation of a window, Kazelo's palette kept above the others,
// and the keys of the paste (a virtual keyboard of the shell, evdev key codes, so that the
// chord does not depend on the input source). Changed() is emitted whenever the window in
// front, a title or the list of windows changes.
//
// Written for both module formats: GNOME 43/44 load it as a script (extension.js calls
// KazeloBridge through imports), GNOME 45 and later as a module (export appended at build).
// It needs the shell's Meta, Clutter, Gio, GLib and Main, and the shell's `global`, handed in.

var KAZELO_BRIDGE_XML = `<node>
  <interface name="org.kazelo.Bridge1">
    <method name="Focus">
      <arg type="u" direction="out" name="id"/>
      <arg type="u" direction="out" name="pid"/>
      <arg type="s" direction="out" name="title"/>
    </method>
    <method name="Title">
      <arg type="u" direction="in" name="id"/>
      <arg type="b" direction="out" name="exists"/>
      <arg type="s" direction="out" name="title"/>
    </method>
    <method name="Identity">
      <arg type="u" direction="in" name="id"/>
      <arg type="b" direction="out" name="exists"/>
      <arg type="s" direction="out" name="app_id"/>
    </method>
    <method name="Activate">
      <arg type="u" direction="in" name="id"/>
      <arg type="b" direction="out" name="done"/>
    </method>
    <method name="ActivatePid">
      <arg type="u" direction="in" name="pid"/>
      <arg type="b" direction="out" name="done"/>
    </method>
    <method name="KeepAbove">
      <arg type="u" direction="in" name="pid"/>
    </method>
    <method name="Key">
      <arg type="u" direction="in" name="code"/>
      <arg type="b" direction="in" name="down"/>
    </method>
    <method name="Pointer">
      <arg type="i" direction="out" name="x"/>
      <arg type="i" direction="out" name="y"/>
    </method>
    <method name="Windows">
      <arg type="a(uubiiiis)" direction="out" name="windows"/>
    </method>
    <property name="Version" type="u" access="read"/>
    <signal name="Changed"/>
  </interface>
</node>`;

var KAZELO_PASTE_KEYS = [29, 42, 47, 110, 21];

var KazeloBridge = class {
    constructor(gi, shellGlobal) {
        this._gi = gi;
        this._global = shellGlobal;
        this._signals = [];
        this._windowSignals = new Map();
        this._abovePids = new Set();
        this._keyboard = null;
        this._pressed = new Set();
        this._exported = null;
        this._nameId = 0;
    }

    enable() {
        const {Gio, Clutter} = this._gi;
        const display = this._global.display;
        // Newer GNOME reaches the backend through the stage's context only.
        const backend = Clutter.get_default_backend
            ? Clutter.get_default_backend() : this._global.stage.context.get_backend();
        const seat = backend.get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._connect(display, 'notify::focus-window', () => this._changed());
        this._connect(display, 'window-created', (_d, window) => {
            this._watchWindow(window);
            if (this._abovePids.has(window.get_pid()))
                window.make_above();
            this._changed();
        });
        for (const actor of this._global.get_window_actors())
            this._watchWindow(actor.get_meta_window());
        this._exported = Gio.DBusExportedObject.wrapJSObject(KAZELO_BRIDGE_XML, this);
        this._exported.export(Gio.DBus.session, '/org/kazelo/Bridge');
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.kazelo.Bridge',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        const {Gio, Clutter} = this._gi;
        if (this._nameId)
            Gio.bus_unown_name(this._nameId);
        this._nameId = 0;
        if (this._exported)
            this._exported.unexport();
        this._exported = null;
        for (const [object, id] of this._signals)
            object.disconnect(id);
        this._signals = [];
        for (const [window, ids] of this._windowSignals)
            ids.forEach(id => window.disconnect(id));
        this._windowSignals.clear();
        // Keys still down go up, so that nothing stays pressed once the bridge is gone.
        for (const code of this._pressed)
            this._keyboard.notify_key(this._now(), code, Clutter.KeyState.RELEASED);
        this._pressed.clear();
        this._keyboard = null;
    }

    _connect(object, name, handler) {
        this._signals.push([object, object.connect(name, handler)]);
    }

    _watchWindow(window) {
        if (this._windowSignals.has(window))
            return;
        const ids = [
            window.connect('notify::title', () => this._changed()),
            window.connect('unmanaged', () => {
                ids.forEach(id => window.disconnect(id));
                this._windowSignals.delete(window);
                this._changed();
            }),
        ];
        this._windowSignals.set(window, ids);
    }

    _changed() {
        if (this._exported)
            this._exported.emit_signal('Changed', null);
    }

    _now() {
        return this._gi.GLib.get_monotonic_time();
    }

    // The windows a user works in: normal windows and dialogs, not the shell's own.
    _windows() {
        const {Meta} = this._gi;
        return this._global.get_window_actors()
            .map(actor => actor.get_meta_window())
            .filter(w => !w.is_override_redirect() && !w.is_skip_taskbar() &&
                [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG,
                    Meta.WindowType.MODAL_DIALOG, Meta.WindowType.UTILITY]
                    .includes(w.get_window_type()));
    }

    _byId(id) {
        return this._windows().find(w => w.get_stable_sequence() === id) || null;
    }

    _activate(window) {
        if (!window)
            return false;
        // The overview keeps the keys from every window, and gives the focus back to the window
        // it was opened over once it is gone: the window is activated after that.
        const overview = this._gi.Main.overview;
        if (overview.visible) {
            const id = overview.connect('hidden', () => {
                overview.disconnect(id);
                this._focus(window);
            });
            overview.hide();
            return true;
        }
        this._focus(window);
        return true;
    }

    _focus(window) {
        // A fresh time stamp: one older than the user's last click would only mark the window
        // as wanting attention (focus stealing prevention).
        const time = this._global.display.get_current_time_roundtrip();
        const workspace = window.get_workspace();
        if (workspace)
            workspace.activate_with_focus(window, time);
        else
            window.activate(time);
    }

    Focus() {
        const window = this._global.display.focus_window;
        if (!window)
            return [0, 0, ''];
        return [window.get_stable_sequence(), Math.max(window.get_pid(), 0),
            window.get_title() || ''];
    }

    Title(id) {
        const window = this._byId(id);
        return window ? [true, window.get_title() || ''] : [false, ''];
    }

    // What program the window belongs to: its app_id (Wayland) or WM_CLASS (X11).
    Identity(id) {
        const window = this._byId(id);
        return window ? [true, window.get_wm_class() || ''] : [false, ''];
    }

    Activate(id) {
        return this._activate(this._byId(id));
    }

    ActivatePid(pid) {
        const windows = this._windows().filter(w => w.get_pid() === pid);
        // The most recently used of them.
        windows.sort((a, b) => b.get_user_time() - a.get_user_time());
        return this._activate(windows[0] || null);
    }

    KeepAbove(pid) {
        this._abovePids.add(pid);
        for (const window of this._windows()) {
            if (window.get_pid() === pid)
                window.make_above();
        }
    }

    // Only the keys of Kazelo's paste chords (Control, Shift, V, Insert, Y by evdev code): any
    // program of the session may call the bridge, and it must not become a way to type
    // anything else into the window in front.
    Key(code, down) {
        const {Clutter} = this._gi;
        if (!this._keyboard || !KAZELO_PASTE_KEYS.includes(code))
            return;
        if (down)
            this._pressed.add(code);
        else if (!this._pressed.delete(code))
            return;  // only keys this bridge pressed are let go
        this._keyboard.notify_key(this._now(), code,
            down ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
    }

    // Every window with its process, whether it has the focus, its client area and title.
    Windows() {
        const focus = this._global.display.focus_window;
        return this._windows().map(w => {
            const f = w.get_frame_rect();
            // The client area: the frame rectangle for client-side decorations.
            return [w.get_stable_sequence(), Math.max(w.get_pid(), 0), w === focus,
                f.x, f.y, f.width, f.height, w.get_title() || ''];
        });
    }

    // Where the pointer is (for a test pointer that moves it by relative steps).
    Pointer() {
        const [x, y] = this._global.get_pointer();
        return [x, y];
    }

    get Version() {
        return 1;
    }
};
