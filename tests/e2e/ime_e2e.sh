#!/usr/bin/env bash
# End to end: Japanese typed through a real input method in the search window. IBus with the
# Anthy engine (Qt's own IBus input context, QT_IM_MODULE=ibus) on a virtual X display with
# openbox and FeatherPad as the target. "hare" typed into the field is composed by Anthy as
# はれ: the first Enter commits the composition and must not insert anything, the second
# inserts the first result, 晴れ, whose Shift-JIS bytes must land in the editor byte for byte.
# The field's text at the insertion is read from Kazelo's debug trace.
# Usage: ime_e2e.sh <kazelo executable>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
export EDITOR_KIND=featherpad
source "$here/lib/x11_expect.sh"

# Anthy's engine is a Python program started by "python3" from the PATH: Debian's, with its gi.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
[[ -x /usr/libexec/ibus-engine-anthy ]] && command -v ibus-daemon >/dev/null ||
    e2e_abort "IBus and its Anthy engine are not installed (packages ibus, ibus-anthy)"

x11_desktop || e2e_abort "the desktop did not start"

# IBus on a session bus of its own; the input contexts reach the daemon through the address it
# writes under $HOME/.config/ibus/bus, which Qt's IBus input context reads.
# Anthy starts in its Latin mode unless set otherwise: this user has it start in hiragana, kept
# in a GSettings key file of the test's own home (no dconf).
ibus_log=$X11_DIR/ibus.log
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf '[org/freedesktop/ibus/engine/anthy/common]\ninput-mode=0\n' \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
dbus-run-session -- ibus-daemon --xim --panel=disable --cache=refresh >"$ibus_log" 2>&1 &
ibus_pid=$!
e2e_on_exit kill "$ibus_pid"
# (Setting the engine says nothing reliable in its status: what the daemon then holds counts.)
anthy_engine() {
    ibus engine anthy >/dev/null 2>&1
    [[ $(ibus engine 2>/dev/null) == anthy ]]
}
wait_for 20 "the IBus daemon answers with the Anthy engine set" anthy_engine ||
    e2e_abort "no input method: $(tail -n5 "$ibus_log")"

export QT_IM_MODULE=ibus KAZELO_DEBUG=1
x11_editor_left || e2e_abort "the editor did not start"
x11_kazelo_start_right || e2e_abort "Kazelo did not start"
x11_expect_base
x11_target_editor || e2e_abort "the editor did not become the target"

# Kazelo's one shown window besides the palette.
search_window() {
    xdotool search --onlyvisible --pid "$KAZELO_PID" | grep -vx "$KAZELO_WINDOW" | head -n1
}
field_has_focus() {
    local window
    window=$(search_window)
    [[ -n $window && $(xdotool getwindowfocus) == "$window" ]]
}
inserted() { grep -a '^kazelo: search: ' "$KAZELO_LOG" | tail -n1; }

# The search of the window in front (the editor), as a key of the desktop's settings opens it.
"$KAZELO_DIR/kazelo" --search || fail "kazelo --search ended with status $?"
wait_for 10 "the search window shown with the keyboard focus" field_has_focus ||
    e2e_abort "no search window"

begun=$(kazelo_deliveries_begun)
xdotool type --delay 60 hare
# The composition is the input method's until it is committed: Enter commits it there.
xdotool key Return
kazelo_watcher_cycles 4
check_eq "deliveries begun by the Enter that commits the composition" "$begun" \
    "$(kazelo_deliveries_begun)"
xdotool key Return
wait_for 10 "the second Enter inserts" kazelo_deliveries_over "$begun" 1
check_eq "the field's text from the input method, and what it inserted" \
    'kazelo: search: "はれ" inserts BitBtn1 (晴れ)' "$(inserted)"
x11_expect_add "晴れ from the search" '\xf8\x9f'
x11_check_added "晴れ through the input method"
e2e_finish
