#!/usr/bin/env bash
# End to end: Kazelo on a virtual X display with openbox, FeatherPad as the target, real clicks
# on Kazelo's buttons; the editor's saved file, back in CP932 with CR LF, must hold exactly the
# bytes the clicks insert. Usage: app_e2e.sh <kazelo executable> [--no-wm]
# With --no-wm no window manager runs: Kazelo finds the foreground window by the input focus,
# and the part that closes and restarts Kazelo is left out (closing needs a window manager).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$here/lib/x11_expect.sh"
source "$here/lib/clicks.sh"

# Side by side: the editor on the left, Kazelo (placed by its settings file) on the right.
x11_stage "${2:-}" || e2e_abort "the desktop, the editor and Kazelo did not start"

# The shared click scenario (clicks.table), each click checked on its own as it lands, and
# all of them together at the end.
clicks_paste() { x11_paste_click "$1" "$2"; }
clicks_click() { x11_kazelo_click "$1"; }
clicks_page() { x11_kazelo_page "$1" "$2"; }
clicks_first() {
    x11_kazelo_click "$1" && x11_kazelo_popup_wait shown && xdotool key Home Return &&
        x11_kazelo_popup_wait gone
}
x11_expect_base
clicks_play x11
x11_section_check "clicks insert their bytes"

# Fixed mode: with another window in front, the text still goes to the editor.
x11_target_editor
x11_kazelo_mode_click
# Below the editor, clear of Kazelo, so that the clicks still reach Kazelo's buttons. xlogo
# takes the focus (xclock would not: its hints refuse input, so a window manager never makes it
# the active window, and the editor stayed in front).
xlogo -geometry 120x120+20+600 -title Other >/dev/null 2>&1 &
logo=$!
other=$(timeout 20 xdotool search --sync --onlyvisible --name '^Other$' | head -n1)
if [[ $X11_WM == none ]]; then
    x11_activate "$other"
else
    timeout 20 xdotool windowactivate --sync "$other"
fi
check "the other window takes the focus" [ "$(xdotool getwindowfocus -f)" == "$other" ]
# The Watcher must have looked at the window in front before the click, or a fixed mode that
# follows the foreground would pass unseen.
kazelo_watcher_cycles 4
x11_kazelo_page 0 0
x11_kazelo_click BitBtn2
x11_expect_add "click on BitBtn2 with Other in front" '&#63648;'
x11_check_added "fixed mode pastes into the fixed editor"
kill "$logo"
end_wait "$logo" 10 xlogo SIGTERM
x11_section_begin

if [[ $X11_WM == none ]]; then
    kill "$KAZELO_PID"
    x11_kazelo_end_wait SIGTERM
    e2e_finish
fi

# Settings survive a restart: the numeric form and the unticked check box come back.
x11_kazelo_close
ini="$work/kazelo/kazelo.ini"
if grep -qi '^s-jis=0' "$ini" && grep -qi '^bgcolor=0' "$ini"; then
    ok "settings written at exit"
else
    fail "settings written at exit (s-jis=0, bgcolor=0 expected): $(tr '\r\n' '  ' <"$ini")"
fi
x11_kazelo_start "$exe" "$work/kazelo" || e2e_abort "Kazelo did not start again"
x11_kazelo_page 0 0
x11_paste_click BitBtn3 '&#63649;'
x11_kazelo_page 2 0
x11_paste_click BitBtn169 '<!--  -->\r\n'
x11_section_check "settings survive a restart"
x11_kazelo_close

e2e_finish
