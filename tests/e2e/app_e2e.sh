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
source "$root/scripts/e2e/desktop.sh"
source "$here/app_lib.sh"


# Side by side: the editor on the left, Kazelo (placed by its settings file) on the right.
e2e_stage "${2:-}" || exit 1

# The shared click scenario (clicks.table), each click checked on its own as it lands, and
# all of them together at the end.
source "$here/clicks.sh"
clicks_paste() { paste_click "$1" "$2"; }
clicks_click() {
    kazelo_click "$1" || { echo "FAIL click on $1: not clicked"; failures=$((failures + 1)); }
}
clicks_page() {
    kazelo_page "$1" "$2" || { echo "FAIL page $1.$2: not shown"; failures=$((failures + 1)); }
}
clicks_first() {
    kazelo_click "$1" && kazelo_popup_wait shown && xdotool key Home Return &&
        kazelo_popup_wait gone ||
        { echo "FAIL $1: first item not chosen"; failures=$((failures + 1)); }
}
expect_base
clicks_play x11
section_check "clicks insert their bytes"

# Fixed mode: with another window in front, the text still goes to the editor.
target_editor
kazelo_mode_click || { echo "FAIL fixed mode not set"; failures=$((failures + 1)); }
# Below the editor, clear of Kazelo, so that the clicks still reach Kazelo's buttons. xlogo
# takes the focus (xclock would not: its hints refuse input, so a window manager never makes it
# the active window, and the editor stayed in front).
xlogo -geometry 120x120+20+600 -title Other >/dev/null 2>&1 &
clock=$!
other=$(timeout 20 xdotool search --sync --onlyvisible --name '^Other$' | head -n1)
if [[ $DESKTOP_WM == none ]]; then
    xdotool windowraise "$other" windowfocus --sync "$other"
else
    timeout 20 xdotool windowactivate --sync "$other"
fi
[[ $(xdotool getwindowfocus -f) == "$other" ]] ||
    { echo "FAIL the other window did not take the focus"; failures=$((failures + 1)); }
# The Watcher must have looked at the window in front before the click, or a fixed mode that
# follows the foreground would pass unseen.
watcher_cycles 4
kazelo_page 0 0
kazelo_click BitBtn2
expect_add "click on BitBtn2 with Other in front" '&#63648;'
check_added "fixed mode pastes into the fixed editor"
kill "$clock"
end_wait "$clock" 10 xlogo SIGTERM
section_begin

if [[ $DESKTOP_WM == none ]]; then
    kill "$KAZELO_PID"
    kazelo_end_wait SIGTERM
    echo "$failures failure(s)"
    [[ $failures -eq 0 ]]
    exit
fi

# Settings survive a restart: the numeric form and the unticked check box come back.
kazelo_close
ini="$work/kazelo/kazelo.ini"
if grep -qi '^s-jis=0' "$ini" && grep -qi '^bgcolor=0' "$ini"; then
    echo "ok   settings written at exit"
else
    echo "FAIL settings written at exit (s-jis=0, bgcolor=0 expected): $(tr '\r\n' '  ' <"$ini")"
    failures=$((failures + 1))
fi
kazelo_start "$exe" "$work/kazelo" || exit 1
kazelo_page 0 0
paste_click BitBtn3 '&#63649;'
kazelo_page 2 0
paste_click BitBtn169 '<!--  -->\r\n'
section_check "settings survive a restart"
kazelo_close

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
