// GNOME Shell 45 and later: the bridge of bridge.js, loaded as a module.
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

import {KazeloBridge} from './bridge.js';

export default class KazeloBridgeExtension extends Extension {
    enable() {
        this._bridge = new KazeloBridge({Clutter, Gio, GLib, Main, Meta, Shell}, global, this.path,
            this.uuid);
        this._bridge.enable();
    }

    disable() {
        this._bridge.disable();
        this._bridge = null;
    }
}
