// GNOME Shell 45 and later: the test hooks of hooks.js, loaded as a module.
import Gio from 'gi://Gio';
import Meta from 'gi://Meta';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

import {KazeloTestHooks} from './hooks.js';

export default class KazeloTestExtension extends Extension {
    enable() {
        this._hooks = new KazeloTestHooks({Gio, Main, Meta}, global);
        this._hooks.enable();
    }

    disable() {
        this._hooks.disable();
        this._hooks = null;
    }
}
