#!/usr/bin/env bash
# Delivery under real use: Kazelo on a virtual X display with the given window manager and
# editor, driven by real clicks as fast as a user can make them. Every click must land once, in
# the order clicked, byte for byte: bursts of twenty symbol buttons with no pause and with
# 50 ms between clicks, double clicks, a target stopped for a second, Shift held during a
# click, Kazelo closed right after a click (the editor survives and holds the text), and a
# program that takes the clipboard back at once (the error box).
# Usage: burst_e2e.sh <kazelo> <symbol_table tool> <openbox|fluxbox|icewm|none> <featherpad|mousepad>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "$1")
table=$2
wm=$3
export EDITOR_KIND=$4
source "$root/scripts/e2e/desktop.sh"
source "$here/app_lib.sh"

pass() { echo "ok   $1"; }
fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}
# The clicks since the last check, each once and in order, within 30 s. The editor is saved once
# Kazelo has typed the chords of the clicks being watched (chords_watch), and its keys have been
# up for 0.3 s (longer than the gap between two queued deliveries): see check_added.
check_editor() {
    chords_wait
    check_added "$1" 0.3 30
}

e2e_stage --wm "$wm" || exit 1
kazelo_page 1 0 || exit 1
expect_base

symbol_buttons "$table"

burst=("${SYMBOL_NAMES[@]:0:20}")
target_editor
chords_watch 20 30
click_run 0 1 "${burst[@]}"
expect_clicks "${burst[@]}"
check_editor "20 clicks with no pause land once each, in order"

burst=("${SYMBOL_NAMES[@]:20:20}")
target_editor
chords_watch 20 30
click_run 0.05 1 "${burst[@]}"
expect_clicks "${burst[@]}"
check_editor "20 clicks 50 ms apart land once each, in order"

doubles=("${SYMBOL_NAMES[@]:40:10}")
target_editor
chords_watch 20 30
click_run 0.3 2 "${doubles[@]}"
for name in "${doubles[@]}"; do expect_clicks "$name" "$name"; done
check_editor "10 double clicks are 20 insertions"

# A target that does not answer for a second: two clicks half a second apart. The pauses are
# the case itself (Kazelo gives a target 1.5 s to read the text), not waits for something.
target_editor
chords_watch 2 30
kill -STOP "$EDITOR_PID"
echo "  the editor stopped; clicks at 0 s and 0.5 s, the editor going on at 1 s"
click_run 0 1 "${SYMBOL_NAMES[50]}"
sleep 0.5
click_run 0 1 "${SYMBOL_NAMES[51]}"
sleep 0.5
kill -CONT "$EDITOR_PID"
expect_clicks "${SYMBOL_NAMES[50]}" "${SYMBOL_NAMES[51]}"
check_editor "a stopped target gets both texts once, in order"

# Shift held by the user: the target still sees Ctrl+V, and Shift is not left down.
target_editor
xdotool keydown shift
click_run 0 1 "${SYMBOL_NAMES[52]}"
# Let go only once the delivery has ended: the text is in, and the chord is over with Shift put
# back down.
_desktop_wait 100 _editor_modified || echo "  (no insertion within 10 s of the click with Shift held)"
keys_quiet 0.05 10 Shift_L || echo "  (the delivery did not give Shift back within 10 s)"
xdotool keyup shift
expect_clicks "${SYMBOL_NAMES[52]}"
target_editor
xdotool type z
expect_add "typed z" z
check_editor "Shift held: the text lands, and no key stays down"

# Closed right after a click: the editor gets its text and lives on.
close_kazelo_now() {
    if [[ $DESKTOP_WM == none ]]; then
        kill -TERM "$KAZELO_PID"
    else
        wmctrl -i -c "$KAZELO_WINDOW"
    fi
}
target_editor
click_run 0 1 "${SYMBOL_NAMES[53]}"
# 30 ms: the close is to come while the delivery runs (the click reaches Kazelo before it in
# any case: the X server hands Kazelo its events in order, the close comes through the window
# manager).
echo "  closing Kazelo 30 ms after the click"
sleep 0.03
close_kazelo_now
expect_clicks "${SYMBOL_NAMES[53]}"
kazelo_end_wait "a close right after a click"
if kill -0 "$EDITOR_PID" 2>/dev/null; then
    pass "the editor survives Kazelo closed right after a click"
    check_editor "the text clicked just before the close is in the editor"
else
    fail "the editor died when Kazelo closed right after a click"
    exit 1
fi

# A program that takes the clipboard back at once: the click ends in the error box.
kazelo_start "$exe" "$work/kazelo" || exit 1
kazelo_page 1 0 || exit 1
setsid bash -c 'while :; do printf HELD | xclip -selection clipboard -quiet 2>/dev/null || sleep 0.02; done' &
thief=$!
_desktop_wait 50 bash -c '[[ $(xclip -o -selection clipboard) == HELD ]]' ||
    fail "the clipboard thief did not hold the clipboard within 5 s"
target_editor
# Two clicks: the second waits behind the first, whose error box then stays open.
click_run 0 1 "${SYMBOL_NAMES[54]}" "${SYMBOL_NAMES[55]}"
box=$(timeout 6 xdotool search --sync --onlyvisible --pid "$KAZELO_PID" --name '^Kazelo$' | head -n1)
kill -- -"$thief" 2>/dev/null
end_wait "$thief" 10 "the clipboard thief" SIGTERM
if [[ -n $box ]]; then
    pass "a stolen clipboard gives the error box"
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
    pass "a SIGTERM with the error box open ends Kazelo"
fi

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
