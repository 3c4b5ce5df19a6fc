// GNOME Shell 43 and 44: the test hooks of hooks.js, loaded as a script.
const {Gio, Meta} = imports.gi;
const Main = imports.ui.main;
const Me = imports.misc.extensionUtils.getCurrentExtension();

class Extension {
    enable() {
        this._hooks = new Me.imports.hooks.KazeloTestHooks({Gio, Main, Meta}, global);
        this._hooks.enable();
    }

    disable() {
        this._hooks.disable();
        this._hooks = null;
    }
}

function init() {
    return new Extension();
}
