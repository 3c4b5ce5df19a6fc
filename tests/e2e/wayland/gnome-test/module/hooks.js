// Kazelo's test-only extension (kazelo-test@kazelo), installed only in the end-to-end tests'
// GNOME sessions: what the test pointer (../gnome_pointer.py) needs and Kazelo's bridge does
// not offer: every window with its process, focus, client area and title (Windows), the
// pointer's place (Pointer), a process's window brought to the front (ActivatePid), and
// whether a process has a window kept above the others (Above), the overview left
// (LeaveOverview). It answers any caller (name
// org.kazelo.Test, object /org/kazelo/Test).
//
// The module source; scripts/gen_script_extension.py writes ../script/hooks.js from it.

const KAZELO_TEST_XML = `<node>
  <interface name="org.kazelo.Test1">
    <method name="Windows">
      <arg type="a(uubiiiis)" direction="out" name="windows"/>
    </method>
    <method name="Pointer">
      <arg type="i" direction="out" name="x"/>
      <arg type="i" direction="out" name="y"/>
    </method>
    <method name="ActivatePid">
      <arg type="u" direction="in" name="pid"/>
      <arg type="b" direction="out" name="done"/>
    </method>
    <method name="LeaveOverview">
      <arg type="b" direction="out" name="shown"/>
    </method>
    <method name="Above">
      <arg type="u" direction="in" name="pid"/>
      <arg type="b" direction="out" name="above"/>
    </method>
  </interface>
</node>`;

export const KazeloTestHooks = class {
    constructor(gi, shellGlobal) {
        this._gi = gi;
        this._global = shellGlobal;
        this._exported = null;
        this._nameId = 0;
        this._overviewHidden = 0;
    }

    enable() {
        const {Gio} = this._gi;
        this._exported = Gio.DBusExportedObject.wrapJSObject(KAZELO_TEST_XML, this);
        this._exported.export(Gio.DBus.session, '/org/kazelo/Test');
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.kazelo.Test',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        if (this._nameId)
            this._gi.Gio.bus_unown_name(this._nameId);
        this._nameId = 0;
        if (this._exported)
            this._exported.unexport();
        this._exported = null;
        if (this._overviewHidden)
            this._gi.Main.overview.disconnect(this._overviewHidden);
        this._overviewHidden = 0;
    }

    _windows() {
        const {Meta} = this._gi;
        return this._global.get_window_actors()
            .map(actor => actor.get_meta_window())
            .filter(w => !w.is_override_redirect() && !w.is_skip_taskbar() &&
                [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG,
                    Meta.WindowType.MODAL_DIALOG, Meta.WindowType.UTILITY]
                    .includes(w.get_window_type()));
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

    // Where the pointer is (the test pointer moves it by relative steps).
    Pointer() {
        const [x, y] = this._global.get_pointer();
        return [x, y];
    }

    // Whether the overview is shown, and if so, asks it to go. GNOME Shell opens it at the start
    // (and GNOME 51 again later), over every window: a click meant for Kazelo would pick a
    // window's preview in it instead.
    LeaveOverview() {
        const overview = this._gi.Main.overview;
        if (overview.visible)
            overview.hide();
        return overview.visible;
    }

    // The process's most recently used window to the front, after the overview if it is open.
    ActivatePid(pid) {
        const windows = this._windows().filter(w => w.get_pid() === pid);
        windows.sort((a, b) => b.get_user_time() - a.get_user_time());
        const window = windows[0];
        if (!window)
            return false;
        const overview = this._gi.Main.overview;
        if (this._overviewHidden)
            overview.disconnect(this._overviewHidden);
        this._overviewHidden = 0;
        if (overview.visible) {
            this._overviewHidden = overview.connect('hidden', () => {
                overview.disconnect(this._overviewHidden);
                this._overviewHidden = 0;
                this._focus(window);
            });
            overview.hide();
        } else {
            this._focus(window);
        }
        return true;
    }

    Above(pid) {
        return this._windows().some(w => w.get_pid() === pid && w.is_above());
    }

    _focus(window) {
        const time = this._global.display.get_current_time_roundtrip();
        const workspace = window.get_workspace();
        if (workspace)
            workspace.activate_with_focus(window, time);
        else
            window.activate(time);
    }
};
