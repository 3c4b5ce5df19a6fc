// Kazelo's bridge inside GNOME Shell: what no Wayland client may ask of mutter, over D-Bus on
// the session bus (name org.kazelo.Bridge, object /org/kazelo/Bridge): the window in front
// and the titles of windows, activation of a window, Kazelo's palette kept above the others,
// and the keys of the paste (a virtual keyboard of the shell, evdev key codes, so that the
// chord does not depend on the input source). Changed() is sent to Kazelo whenever the window
// in front, a title or the list of windows changes. HoldSearchKey asks the shell for Kazelo's
// search key, Ctrl+Alt+K, for as long as the caller stays on the bus; each press of it is then
// sent to the callers holding it as SearchKey.
//
// Only Kazelo is served (KazeloClients below); any other caller gets the error AccessDenied.
//
// This file is the source for both formats of GNOME Shell extensions: GNOME 45 and later load
// it as a module; scripts/gen_script_extension.py writes the script that GNOME 43 and 44 load
// (../kazelo-bridge-legacy@kazelo/bridge.js). It imports nothing: the shell's Meta, Clutter,
// Gio, GLib and Main, and the shell's `global`, are handed in.

const KAZELO_BRIDGE_XML = `<node>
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
    <method name="HoldSearchKey">
      <arg type="b" direction="out" name="held"/>
    </method>
    <signal name="Changed"/>
    <signal name="SearchKey"/>
  </interface>
</node>`;

const KAZELO_BRIDGE_PATH = '/org/kazelo/Bridge';
const KAZELO_BRIDGE_INTERFACE = 'org.kazelo.Bridge1';
const KAZELO_ACCESS_DENIED = 'org.kazelo.Bridge.Error.AccessDenied';
// The search window's key, as the shell's accelerators write it.
const KAZELO_SEARCH_KEY = '<Control><Alt>k';

// The keys of Kazelo's paste chords by evdev code (linux/input-event-codes.h), in the order of
// Kazelo's Key: Control, Shift, V, Insert, Y. Kazelo sends the codes of delivery/evdev_keys.h;
// a unit test holds this list to that table.
const KAZELO_PASTE_KEYS = [29, 42, 47, 110, 21];

// Who may call the bridge: the processes whose executable (/proc/PID/exe) is the installed
// Kazelo (<prefix>/bin/kazelo for the prefix the extension is installed under, and
// /usr/bin/kazelo) or a program listed, one absolute path a line, in
// $XDG_CONFIG_HOME/kazelo/bridge-clients (how a Kazelo run from a build folder is let in).
// The verdict is kept per unique bus name (never reused on a bus) until that name leaves.
// This keeps out other programs of the session; it is no wall against a program of the same
// user that sets out to act as Kazelo, which could as well drive Kazelo itself.
const KazeloClients = class {
    constructor(gi, extensionPath, uuid) {
        this._gi = gi;
        const {Gio, GLib} = gi;
        this._bus = Gio.DBus.session;
        this._verdicts = new Map();  // unique name -> Promise of null (served) or a refusal
        this._served = new Set();  // unique names served, for Changed
        this._pids = new Map();  // unique name served -> its process
        this._cancellable = new Gio.Cancellable();
        this._installed = ['/usr/bin/kazelo'];
        const tail = `/share/gnome-shell/extensions/${uuid}`;
        if (extensionPath.endsWith(tail))
            this._installed.push(`${extensionPath.slice(0, -tail.length)}/bin/kazelo`);
        this._listPath = GLib.build_filenamev(
            [GLib.get_user_config_dir(), 'kazelo', 'bridge-clients']);
        this._ownerId = this._bus.signal_subscribe('org.freedesktop.DBus',
            'org.freedesktop.DBus', 'NameOwnerChanged', '/org/freedesktop/DBus', null,
            Gio.DBusSignalFlags.NONE, (_c, _s, _p, _i, _n, params) => {
                const [name, , owner] = params.deepUnpack();
                if (owner === '') {
                    this._verdicts.delete(name);
                    this._pids.delete(name);
                    if (this._served.delete(name) && this.left)
                        this.left(name);
                }
            });
    }

    destroy() {
        this._cancellable.cancel();
        this._bus.signal_unsubscribe(this._ownerId);
        this._verdicts.clear();
        this._served.clear();
        this._pids.clear();
    }

    // The unique names of the callers served so far that are still on the bus.
    served() {
        return this._served;
    }

    // The process of a caller served; undefined for any other.
    pidOf(sender) {
        return this._pids.get(sender);
    }

    // Resolves to null when `sender` is served, else to the reason for the refusal.
    check(sender) {
        let verdict = this._verdicts.get(sender);
        if (!verdict) {
            verdict = this._judge(sender);
            this._verdicts.set(sender, verdict);
        }
        return verdict;
    }

    async _judge(sender) {
        let pid;
        try {
            pid = await this._pidOf(sender);
        } catch (e) {
            // Gone already, or the bus did not say: not kept, asked again next time.
            this._verdicts.delete(sender);
            return `the process of ${sender} is unknown (${e.message})`;
        }
        let exe;
        try {
            exe = this._gi.GLib.file_read_link(`/proc/${pid}/exe`);
        } catch (e) {
            this._verdicts.delete(sender);
            return `the program of process ${pid} is unknown (${e.message})`;
        }
        if (this._installed.includes(exe) || (await this._listed()).includes(exe)) {
            this._served.add(sender);
            this._pids.set(sender, pid);
            return null;
        }
        console.warn(`Kazelo bridge: refused ${exe} (process ${pid}); not Kazelo, and not ` +
            `listed in ${this._listPath}`);
        return `only Kazelo may use this bridge: ${exe} is neither ${this._installed.join(' ')} ` +
            `nor listed in ${this._listPath}`;
    }

    _pidOf(sender) {
        const {Gio, GLib} = this._gi;
        return new Promise((resolve, reject) => {
            this._bus.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
                'org.freedesktop.DBus', 'GetConnectionUnixProcessID',
                new GLib.Variant('(s)', [sender]), new GLib.VariantType('(u)'),
                Gio.DBusCallFlags.NONE, -1, this._cancellable, (bus, result) => {
                    try {
                        resolve(bus.call_finish(result).deepUnpack()[0]);
                    } catch (e) {
                        reject(e);
                    }
                });
        });
    }

    // The absolute paths listed in the file; none when it is missing or unreadable.
    _listed() {
        const {Gio} = this._gi;
        return new Promise(resolve => {
            Gio.File.new_for_path(this._listPath).load_contents_async(this._cancellable,
                (file, result) => {
                    try {
                        const [, bytes] = file.load_contents_finish(result);
                        resolve(new TextDecoder().decode(bytes).split('\n')
                            .map(line => line.trim()).filter(line => line.startsWith('/')));
                    } catch (e) {
                        resolve([]);
                    }
                });
        });
    }
};

export const KazeloBridge = class {
    constructor(gi, shellGlobal, extensionPath, uuid) {
        this._gi = gi;
        this._global = shellGlobal;
        this._extensionPath = extensionPath;
        this._uuid = uuid;
        this._signals = [];
        this._windowSignals = new Map();
        this._abovePids = new Set();
        this._raised = new Set();  // windows KeepAbove put above, to be let down at the end
        this._overviewHidden = 0;  // the pending activation's handler of the overview's 'hidden'
        this._keyboard = null;
        this._pressed = new Set();
        this._clients = null;
        this._exported = null;
        this._nameId = 0;
        this._searchAction = 0;  // the shell's action of the search key while it is grabbed
        this._searchHolders = new Set();
        // After a press: the holders' processes whose next window the shell gives the focus
        // to, and until when (monotonic microseconds).
        this._searchOpening = {pids: new Set(), until: 0};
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
                this._raise(window);
            this._focusSearchWindow(window);
            this._changed();
        });
        for (const actor of this._global.get_window_actors())
            this._watchWindow(actor.get_meta_window());
        this._clients = new KazeloClients(this._gi, this._extensionPath, this._uuid);
        this._clients.left = name => this._searchKeyLeft(name);
        this._connect(display, 'accelerator-activated', (_d, action) => {
            if (action === this._searchAction && action !== 0)
                this._searchKeyPressed();
        });
        const info = this._interface();
        this._exported = Gio.DBusExportedObject.wrapJSObject(info, this._handlers(info));
        this._exported.export(Gio.DBus.session, KAZELO_BRIDGE_PATH);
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
        if (this._clients)
            this._clients.destroy();
        this._clients = null;
        this._searchHolders.clear();
        this._releaseSearchKey();
        if (this._overviewHidden)
            this._gi.Main.overview.disconnect(this._overviewHidden);
        this._overviewHidden = 0;
        for (const [object, id] of this._signals)
            object.disconnect(id);
        this._signals = [];
        for (const [window, ids] of this._windowSignals)
            ids.forEach(id => window.disconnect(id));
        this._windowSignals.clear();
        for (const window of this._raised)
            window.unmake_above();
        this._raised.clear();
        this._abovePids.clear();
        // Keys still down go up, so that nothing stays pressed once the bridge is gone.
        for (const code of this._pressed)
            this._keyboard.notify_key(this._now(), code, Clutter.KeyState.RELEASED);
        this._pressed.clear();
        this._keyboard = null;
    }

    _interface() {
        const info = this._gi.Gio.DBusNodeInfo.new_for_xml(KAZELO_BRIDGE_XML).interfaces[0];
        info.cache_build();
        return info;
    }

    // Every method of the interface as `<Name>Async`, which the exported object hands the
    // invocation: each call waits for the verdict on its caller before it is served.
    _handlers(info) {
        const handlers = {};
        for (const method of info.methods) {
            handlers[`${method.name}Async`] =
                (params, invocation) => this._serve(method, params, invocation);
        }
        return handlers;
    }

    async _serve(method, params, invocation) {
        const {GLib} = this._gi;
        const clients = this._clients;
        const refusal = clients ? await clients.check(invocation.get_sender())
            : 'the bridge is being disabled';
        if (refusal !== null || clients !== this._clients) {
            invocation.return_dbus_error(KAZELO_ACCESS_DENIED,
                refusal || 'the bridge is being disabled');
            return;
        }
        let result;
        try {
            result = this[method.name](...params, invocation.get_sender());
        } catch (e) {
            logError(e, `Kazelo bridge: ${method.name}`);
            invocation.return_dbus_error('org.kazelo.Bridge.Error.Failed', e.message);
            return;
        }
        const out = method.out_args;
        if (out.length === 0) {
            invocation.return_value(null);
            return;
        }
        const signature = `(${out.map(arg => arg.signature).join('')})`;
        invocation.return_value(new GLib.Variant(signature, out.length === 1 ? [result] : result));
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
                this._raised.delete(window);
                this._changed();
            }),
        ];
        this._windowSignals.set(window, ids);
    }

    // Sent to the callers served, not to the whole bus.
    _changed() {
        if (!this._clients)
            return;
        const bus = this._gi.Gio.DBus.session;
        for (const name of this._clients.served()) {
            try {
                bus.emit_signal(name, KAZELO_BRIDGE_PATH, KAZELO_BRIDGE_INTERFACE, 'Changed', null);
            } catch (e) {
                logError(e, 'Kazelo bridge: Changed');
            }
        }
    }

    // The shell keeps the key from every window while it is grabbed: grabbed only while a Kazelo
    // holds it, so that Ctrl+Alt+K reaches the programs again once Kazelo is gone.
    _grabSearchKey() {
        const {Meta, Shell} = this._gi;
        if (this._searchAction)
            return true;
        const action = this._global.display.grab_accelerator(KAZELO_SEARCH_KEY,
            Meta.KeyBindingFlags.NONE);
        if (!action)
            return false;  // another binding of the shell or of an extension has it
        this._searchAction = action;
        this._gi.Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
            Shell.ActionMode.NORMAL | Shell.ActionMode.OVERVIEW);
        return true;
    }

    _releaseSearchKey() {
        if (!this._searchAction)
            return;
        this._global.display.ungrab_accelerator(this._searchAction);
        this._searchAction = 0;
    }

    _searchKeyLeft(name) {
        if (this._searchHolders.delete(name) && this._searchHolders.size === 0)
            this._releaseSearchKey();
    }

    // Kazelo opens its search window at the press, while another program has the focus: the
    // shell would let the new window open behind (focus stealing prevention). The press is the
    // user's asking for it, so the holder's next window within a second gets the focus.
    _searchKeyPressed() {
        const bus = this._gi.Gio.DBus.session;
        this._searchOpening = {pids: new Set(), until: this._now() + 1000000};
        for (const name of this._searchHolders) {
            const pid = this._clients ? this._clients.pidOf(name) : undefined;
            if (pid !== undefined)
                this._searchOpening.pids.add(pid);
            try {
                bus.emit_signal(name, KAZELO_BRIDGE_PATH, KAZELO_BRIDGE_INTERFACE, 'SearchKey',
                    null);
            } catch (e) {
                logError(e, 'Kazelo bridge: SearchKey');
            }
        }
    }

    // The window counts once it is shown: activated before, the shell would leave it unfocused.
    _focusSearchWindow(window) {
        const opening = this._searchOpening;
        if (!opening.pids.has(window.get_pid()) || this._now() > opening.until)
            return;
        opening.pids.delete(window.get_pid());
        const id = window.connect('shown', () => {
            window.disconnect(id);
            if (this._windowSignals.has(window))
                this._focus(window);
        });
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

    // Above the other windows; a window the user had put above already stays so at the end.
    _raise(window) {
        if (window.is_above())
            return;
        window.make_above();
        this._raised.add(window);
    }

    _activate(window) {
        if (!window)
            return false;
        // The overview keeps the keys from every window, and gives the focus back to the window
        // it was opened over once it is gone: the window is activated after that. Only the
        // latest activation waits.
        const overview = this._gi.Main.overview;
        if (this._overviewHidden)
            overview.disconnect(this._overviewHidden);
        this._overviewHidden = 0;
        if (overview.visible) {
            this._overviewHidden = overview.connect('hidden', () => {
                overview.disconnect(this._overviewHidden);
                this._overviewHidden = 0;
                if (this._windowSignals.has(window))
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
                this._raise(window);
        }
    }

    HoldSearchKey(sender) {
        if (!this._grabSearchKey())
            return false;
        this._searchHolders.add(sender);
        return true;
    }

    // Only the keys of Kazelo's paste chords, and only keys this bridge pressed are let go:
    // the bridge types nothing else into the window in front, whatever it is asked.
    Key(code, down) {
        const {Clutter} = this._gi;
        if (!this._keyboard || !KAZELO_PASTE_KEYS.includes(code))
            return;
        if (down)
            this._pressed.add(code);
        else if (!this._pressed.delete(code))
            return;
        this._keyboard.notify_key(this._now(), code,
            down ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
    }
};
