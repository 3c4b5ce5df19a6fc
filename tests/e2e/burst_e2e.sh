#!/usr/bin/env bash
# Delivery under real use: Kazelo on a virtual X display with the given window manager and
# editor, driven by real clicks as fast as a user can make them. Every click must land once, in
# the order clicked, byte for byte: bursts of twenty symbol buttons with no pause and with
# 50 ms between clicks, clicks held by a stopped window manager, double clicks, a target
# stopped for one second and for three, Shift held during a click, Kazelo closed right after a
# click (the editor survives and holds the text), and a program that takes the clipboard back
# at once (the error box).
# Usage: burst_e2e.sh <kazelo> <symbol_table tool> <openbox|fluxbox|icewm|none> <featherpad|mousepad>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
table=$2
wm=$3
export EDITOR_KIND=$4
source "$here/lib/x11_expect.sh"

# The clicks since the last check, each once and in order, within 30 s. The editor is saved once
# Kazelo has typed the chords of the clicks being watched (x11_chords_watch), and its keys have
# been up for 0.3 s (longer than the gap between two queued deliveries): see x11_check_added.
check_editor() {
    x11_chords_wait
    x11_check_added "$1" 0.3 30
}

x11_stage --wm "$wm" || e2e_abort "the desktop, the editor and Kazelo did not start"
x11_kazelo_page 1 0 || e2e_abort "the symbol page is not shown"
x11_expect_base

x11_symbol_buttons "$table"

burst=("${SYMBOL_NAMES[@]:0:20}")
x11_target_editor
x11_chords_watch 20 30
x11_click_run 0 1 "${burst[@]}"
x11_expect_clicks "${burst[@]}"
check_editor "20 clicks with no pause land once each, in order"

burst=("${SYMBOL_NAMES[@]:20:20}")
x11_target_editor
x11_chords_watch 20 30
x11_click_run 0.05 1 "${burst[@]}"
x11_expect_clicks "${burst[@]}"
check_editor "20 clicks 50 ms apart land once each, in order"

# Clicks the window manager holds: a manager that focuses a window on a click grabs the press
# on Kazelo (which has not the focus: the editor has) and freezes the pointer until it lets the
# press through. Stopped, it lets both clicks through only once it goes on, when the pointer is
# already on the second button: the X server then reports the first release there, and the
# first click must still land once, before the second. The pause is the case itself.
x11_target_editor
x11_chords_watch 2 30
x11_wm_signal STOP
echo "  the window manager stopped during two clicks 50 ms apart, going on 0.5 s later"
x11_click_run 0.05 1 "${SYMBOL_NAMES[58]}" "${SYMBOL_NAMES[59]}"
sleep 0.5
x11_wm_signal CONT
x11_expect_clicks "${SYMBOL_NAMES[58]}" "${SYMBOL_NAMES[59]}"
check_editor "two clicks held by the window manager land once each, in order"

doubles=("${SYMBOL_NAMES[@]:40:10}")
x11_target_editor
x11_chords_watch 20 30
x11_click_run 0.3 2 "${doubles[@]}"
for name in "${doubles[@]}"; do x11_expect_clicks "$name" "$name"; done
check_editor "10 double clicks are 20 insertions"

# A target that does not answer for a while: two clicks half a second apart, the editor going on
# after one second, and after three (past the 1.5 s Kazelo first gives a target to read the
# text: the first chord is still queued for the editor then, and the second text must not be on
# the clipboard before the editor has handled it). The pauses are the case itself, not waits
# for something.
stopped_target() {  # <seconds stopped> <first> <second>
    x11_target_editor
    x11_chords_watch 2 30
    kill -STOP "$X11_EDITOR_PID"
    echo "  the editor stopped; clicks at 0 s and 0.5 s, the editor going on at $1 s"
    x11_click_run 0 1 "$2"
    sleep 0.5
    x11_click_run 0 1 "$3"
    sleep "$(awk "BEGIN { print $1 - 0.5 }")"
    kill -CONT "$X11_EDITOR_PID"
    x11_expect_clicks "$2" "$3"
}
stopped_target 1 "${SYMBOL_NAMES[50]}" "${SYMBOL_NAMES[51]}"
check_editor "a stopped target gets both texts once, in order"
stopped_target 3 "${SYMBOL_NAMES[56]}" "${SYMBOL_NAMES[57]}"
check_editor "a target stopped past the read bound gets both texts once, in order"

# Shift held by the user: the target still sees Ctrl+V, and Shift is not left down.
x11_target_editor
xdotool keydown shift
x11_click_run 0 1 "${SYMBOL_NAMES[52]}"
# Let go only once the delivery has ended: the text is in, and the chord is over with Shift put
# back down. The check below judges what came.
try_for 10 x11_editor_modified || echo "  (no insertion within 10 s of the click with Shift held)"
x11_keys_quiet 0.05 10 Shift_L || echo "  (the delivery did not give Shift back within 10 s)"
xdotool keyup shift
x11_expect_clicks "${SYMBOL_NAMES[52]}"
x11_target_editor
xdotool type z
x11_expect_add "typed z" z
check_editor "Shift held: the text lands, and no key stays down"

# Closed right after a click: the editor gets its text and lives on.
close_kazelo_now() {
    if [[ $X11_WM == none ]]; then
        kill -TERM "$KAZELO_PID"
    else
        wmctrl -i -c "$KAZELO_WINDOW"
    fi
}
x11_target_editor
x11_click_run 0 1 "${SYMBOL_NAMES[53]}"
# 30 ms: the close is to come while the delivery runs (the click reaches Kazelo before it in
# any case: the X server hands Kazelo its events in order, the close comes through the window
# manager).
echo "  closing Kazelo 30 ms after the click"
sleep 0.03
close_kazelo_now
x11_expect_clicks "${SYMBOL_NAMES[53]}"
x11_kazelo_end_wait "a close right after a click"
if kill -0 "$X11_EDITOR_PID" 2>/dev/null; then
    ok "the editor survives Kazelo closed right after a click"
    check_editor "the text clicked just before the close is in the editor"
else
    e2e_abort "the editor died when Kazelo closed right after a click"
fi

# A program that takes the clipboard back at once: the click ends in the error box.
x11_kazelo_start "$exe" "$work/kazelo" || e2e_abort "Kazelo did not start again"
x11_kazelo_page 1 0 || e2e_abort "the symbol page is not shown"
setsid bash -c 'while :; do printf HELD | xclip -selection clipboard -quiet 2>/dev/null || sleep 0.02; done' &
thief=$!
clipboard_held() { [[ $(xclip -o -selection clipboard) == HELD ]]; }
wait_for 5 "the clipboard thief holding the clipboard" clipboard_held
x11_target_editor
# Two clicks: the second waits behind the first, whose error box then stays open.
x11_click_run 0 1 "${SYMBOL_NAMES[54]}" "${SYMBOL_NAMES[55]}"
box=$(timeout 6 xdotool search --sync --onlyvisible --pid "$KAZELO_PID" --name '^Kazelo$' | head -n1)
kill -- -"$thief" 2>/dev/null
end_wait "$thief" 10 "the clipboard thief" SIGTERM
if [[ -n $box ]]; then
    ok "a stolen clipboard gives the error box"
else
    fail "a stolen clipboard gives the error box: no window named 'Kazelo' within 6 s of the clicks"
fi
# A SIGTERM with the error box open, a click waiting behind it, ends Kazelo (bounded, so that
# it cannot hang the run).
kill "$KAZELO_PID" 2>/dev/null
end_wait "$KAZELO_PID" 10 Kazelo "a SIGTERM with the error box open"
if (($? == 124)); then
    fail "a SIGTERM with the error box open ends Kazelo: still running 10 s after it; killed"
else
    ok "a SIGTERM with the error box open ends Kazelo"
fi

e2e_finish
