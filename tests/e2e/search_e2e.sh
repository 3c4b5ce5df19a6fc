#!/usr/bin/env bash
# End to end: the search window ("検索") on a virtual X display with openbox, FeatherPad as the
# target, every key a real one sent to the X server. Each way in: Ctrl+F on the palette,
# `kazelo --search` from outside, and Ctrl+Alt+K from the editor; Enter, Shift+Enter twice and
# Esc; the recent entries after a restart. The editor's saved file, back in CP932 with CR LF,
# must hold exactly the bytes of what was chosen (晴れ: F8 9F), and nothing for Esc.
# Usage: search_e2e.sh <kazelo executable>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$here/lib/x11_expect.sh"
# Kazelo's debug trace: a line for each step of a delivery (kazelo_deliveries_*).
export KAZELO_DEBUG=1

HARE='\xf8\x9f'    # 晴れ F89F, the pictograms' default (Shift-JIS) form
KUMORI='\xf8\xa0'  # 曇り F8A0

x11_stage || e2e_abort "the desktop, the editor and Kazelo did not start"
x11_expect_base

# The editor is the target; then the palette comes to the front (as a click on it does) and
# takes Ctrl+F.
open_with_ctrl_f() {
    x11_target_editor || return 1
    timeout 20 xdotool windowactivate --sync "$KAZELO_WINDOW" || return 1
    xdotool key ctrl+f
    x11_search_wait_typing "Ctrl+F on the palette"
}

# A query typed (none when empty) and a key pressed in the search window.
type_and() {  # <query> <key>
    [[ -z $1 ]] || xdotool type --delay 30 "$1"
    xdotool key "$2"
}

# --- Ctrl+F, "hare", Enter ----------------------------------------------------------------
if open_with_ctrl_f; then
    type_and hare Return
    x11_expect_add "Ctrl+F hare Enter" "$HARE"
    x11_check_added "Ctrl+F, hare, Enter: 晴れ's bytes in the editor"
    x11_search_wait_gone "Enter"
    wait_for 5 "the editor holding the keyboard focus after Enter" x11_focus_is "$X11_EDITOR_WINDOW"
fi

# --- Shift+Enter twice: two insertions, the window stays open -----------------------------
if open_with_ctrl_f; then
    begun=$(kazelo_deliveries_begun)
    type_and hare shift+Return
    wait_for 10 "the delivery of the first Shift+Enter" kazelo_deliveries_over "$begun" 1
    # The window takes the keyboard back once the delivery is over.
    x11_search_wait_typing "the first Shift+Enter's delivery"
    type_and "" shift+Return
    wait_for 10 "the delivery of the second Shift+Enter" kazelo_deliveries_over "$begun" 2
    x11_search_wait_typing "the second Shift+Enter's delivery" &&
        ok "the search window stays open with the keyboard after Shift+Enter twice"
    x11_expect_add "Shift+Enter 1" "$HARE"
    x11_expect_add "Shift+Enter 2" "$HARE"
    x11_check_added "Shift+Enter twice: two insertions"
    # The window is still there to close: Esc (below) closes it.
fi

# --- Esc: nothing inserted, the editor has the keyboard again -----------------------------
if x11_search_shown || open_with_ctrl_f; then
    begun=$(kazelo_deliveries_begun)
    type_and kumori Escape
    x11_search_wait_gone "Esc"
    if wait_for 5 "the editor holding the keyboard focus after Esc" \
        x11_focus_is "$X11_EDITOR_WINDOW"; then
        ok "Esc gives the keyboard back to the editor"
    fi
    # A key typed now goes where the focus is: into the editor, and only it is added.
    xdotool type x
    x11_expect_add "x typed after Esc" 'x'
    x11_check_added "Esc inserts nothing; a key typed after it reaches the editor"
    check_eq "deliveries begun by Esc" 0 $(($(kazelo_deliveries_begun) - begun))
fi

# --- kazelo --search from outside, the editor in front ------------------------------------
x11_target_editor
out=$X11_DIR/search-command.out
(cd "$KAZELO_DIR" && timeout 20 ./kazelo --search >"$out" 2>&1)
# A second Kazelo that started instead of asking would run on, and be ended by the timeout.
check_eq "kazelo --search hands its request to the running Kazelo and ends (exit status)" 0 $?
if x11_search_wait_typing "kazelo --search"; then
    type_and hare Return
    x11_expect_add "kazelo --search, hare, Enter" "$HARE"
    x11_check_added "kazelo --search, hare, Enter: into the editor in front"
    x11_search_wait_gone "Enter"
fi

# --- Ctrl+Alt+K from the editor -----------------------------------------------------------
! grep -q 'Ctrl+Alt+K' "$KAZELO_LOG" || fail "Kazelo could not hold Ctrl+Alt+K: $(cat "$KAZELO_LOG")"
x11_target_editor
check "the editor holds the keyboard before Ctrl+Alt+K" x11_focus_is "$X11_EDITOR_WINDOW"
xdotool key ctrl+alt+k
if x11_search_wait_typing "Ctrl+Alt+K"; then
    type_and hare Return
    x11_expect_add "Ctrl+Alt+K, hare, Enter" "$HARE"
    x11_check_added "Ctrl+Alt+K, hare, Enter: into the editor it was pressed in"
    x11_search_wait_gone "Enter"
fi
x11_section_check "the search window's insertions, all of them"

# --- The recent entries survive a restart -------------------------------------------------
# 曇り inserted last, after 晴れ: the empty field lists it first, 晴れ second.
if open_with_ctrl_f; then
    type_and kumori Return
    x11_expect_add "Ctrl+F kumori Enter" "$KUMORI"
    x11_check_added "Ctrl+F, kumori, Enter: 曇り's bytes"
    x11_search_wait_gone "Enter"
fi
x11_kazelo_close
ini=$KAZELO_DIR/kazelo.ini
recents=$(tr -d '\r' <"$ini" | awk '/^\[/ {in_search = ($0 == "[SEARCH]")}
    in_search && /^recent[12]=/ {printf "%s;", $0}')
check_eq "the settings file's [SEARCH] section: the last insertion first" \
    "recent1=pictogram F8A0;recent2=pictogram F89F;" "$recents"
x11_kazelo_start "$exe" "$KAZELO_DIR" || e2e_abort "Kazelo did not start again"
if open_with_ctrl_f; then
    type_and "" Return
    x11_expect_add "after the restart: empty field, Enter" "$KUMORI"
    x11_check_added "after a restart the empty field lists the last insertion first"
    x11_search_wait_gone "Enter"
fi
if open_with_ctrl_f; then
    type_and "" Down
    type_and "" Return
    x11_expect_add "after the restart: empty field, Down, Enter" "$HARE"
    x11_check_added "after a restart the insertion before it comes second"
    x11_search_wait_gone "Enter"
fi
x11_kazelo_close

e2e_finish
