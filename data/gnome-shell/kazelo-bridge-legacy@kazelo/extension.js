// GNOME Shell 43 and 44: the bridge of bridge.js, loaded as a script.
const {Clutter, Gio, GLib, Meta, Shell} = imports.gi;
const Main = imports.ui.main;
const Me = imports.misc.extensionUtils.getCurrentExtension();

class Extension {
    enable() {
        this._bridge = new Me.imports.bridge.KazeloBridge({Clutter, Gio, GLib, Main, Meta, Shell}, global,
            Me.path, Me.uuid);
        this._bridge.enable();
    }

    disable() {
        this._bridge.disable();
        this._bridge = null;
    }
}

function init() {
    return new Extension();
}
