#!/usr/bin/env bash
# Chromium as the paste target: a program that reads the clipboard in several requests (the list
# of types first, the text later, from another thread than the one that saw the keys). Double
# clicks and a burst of clicks on symbol buttons must each land once, in order, byte for byte, in
# a text area of a local page; every paste event must receive text.
# Usage: chromium_e2e.sh <kazelo> <symbol_table tool> [openbox|fluxbox|icewm|none]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
table=$2
wm=${3:-fluxbox}
source "$here/lib/x11_expect.sh"

title_head="Kazelo's paste target in Chromium:"
title_re="^$title_head ([0-9]+) ([0-9]+) ([0-9a-f]*)"
# The page tells its text and paste events through its title (see chromium_page.html); the
# title stands in for the editor's file in the checks of x11_expect.sh.
_page_title() {
    xdotool getwindowname "$X11_EDITOR_WINDOW" 2>/dev/null
}
x11_editor_bytes() {
    local title
    title=$(_page_title)
    [[ $title =~ $title_re ]] || return 1
    printf '%s' "${BASH_REMATCH[3]}" | xxd -r -p | as_kazelo_bytes
}
# Nothing to save: every look reads the title afresh.
x11_editor_modified() { return 0; }

# check_pastes <what> <paste events expected so far>: each fired, and each inserted text.
check_pastes() {
    local title pastes="?" pasted="?"
    title=$(_page_title)
    [[ $title =~ $title_re ]] && pastes=${BASH_REMATCH[1]} pasted=${BASH_REMATCH[2]}
    if [[ $pastes == "$2" && $pasted == "$2" ]]; then
        ok "$1"
    else
        fail "$1: $pastes paste events (expected $2), $pasted of them inserted text"
    fi
}

x11_start --wm "$wm" || e2e_abort "the desktop did not start"
work="$X11_DIR/work"
mkdir -p "$work/kazelo"

# A throwaway profile, nothing fetched, no first-run dialogs; the page alone in an app window.
sandbox=()
[[ $(id -u) != 0 ]] || sandbox=(--no-sandbox)
chromium "${sandbox[@]}" --user-data-dir="$work/profile" --no-first-run \
    --no-default-browser-check --disable-gpu --disable-extensions --disable-sync \
    --disable-background-networking --disable-component-update --password-store=basic \
    --window-position=0,0 --window-size=560,500 --app="file://$here/chromium_page.html" \
    >"$X11_DIR/chromium.log" 2>&1 &
chromium=$!
# Chromium makes and drops windows while it starts: a search that meets one going away fails
# (BadWindow) and is made again.
_page_window() {
    page=$(xdotool search --onlyvisible --name "^$title_head 0 0" 2>/dev/null | head -n1)
    [[ -n $page ]]
}
if ! try_for 60 _page_window; then
    kill "$chromium" 2>/dev/null
    e2e_abort "Chromium shows no window with the page within 60 s: $(tail -n 20 "$X11_DIR/chromium.log")"
fi
# x11.sh focuses and ends the target as it does an editor.
x11_editor_adopt "$chromium" "$page" "$work/page"

printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/kazelo/kazelo.ini"
# The debug trace names the button of each press Kazelo gets (see kazelo_presses below).
KAZELO_DEBUG=1 x11_kazelo_start "$exe" "$work/kazelo" || e2e_abort "Kazelo did not start"
x11_kazelo_page 1 0 || e2e_abort "the symbol page is not shown"
x11_target_editor || e2e_abort "the page is not the target"
x11_expect_base

x11_symbol_buttons "$table"

# The symbol buttons Kazelo was pressed on since line <from> of its log, as the X server
# reported the presses (a double click's second press too), one per line.
kazelo_presses() {  # <from>
    tail -n +"$(($1 + 1))" "$KAZELO_LOG" |
        sed -nE 's/^kazelo: (double )?press on ([A-Za-z0-9]+) at .*/\2/p' |
        while read -r name; do [[ -z ${SYMBOL_BYTES[$name]:-} ]] || echo "$name"; done
}
presses_came() {  # <from> <how many>
    (($(kazelo_presses "$1" | wc -l) >= $2))
}

# Each case: seconds between buttons, clicks per button (2: a double click, 70 ms apart), the
# first button and how many buttons.
cases=(
    "0.3 2 0 10 10 double clicks are 20 insertions"
    "0 1 10 20 20 clicks with no pause land once each, in order"
)
for entry in "${cases[@]}"; do
    read -r gap repeat first count what <<<"$entry"
    buttons=("${SYMBOL_NAMES[@]:first:count}")
    x11_target_editor
    clicked=()
    for name in "${buttons[@]}"; do
        for ((i = 0; i < repeat; i++)); do clicked+=("$name"); done
    done
    x11_chords_watch ${#clicked[@]} 60
    from=$(wc -l <"$KAZELO_LOG")
    x11_click_run "$gap" "$repeat" "${buttons[@]}"
    # Kazelo inserts what the X server says was clicked. fluxbox holds each click on the
    # unfocused Kazelo until it has handled it, and on a loaded machine lets a quick series
    # through only when the pointer is already further on: the server then reports those
    # presses on a later button. Each press Kazelo got must land once, in order.
    if ! wait_for 10 "Kazelo getting the ${#clicked[@]} presses" presses_came "$from" ${#clicked[@]}
    then
        echo "  (it got $(kazelo_presses "$from" | wc -l))"
        x11_chords_wait >/dev/null
        continue
    fi
    mapfile -t pressed < <(kazelo_presses "$from")
    if [[ ${pressed[*]} != "${clicked[*]}" ]]; then
        echo "  note: the X server reported presses on other buttons than clicked (the window" \
            "manager held them): clicked ${clicked[*]}; pressed ${pressed[*]}"
    fi
    x11_expect_clicks "${pressed[@]}"
    x11_check_added "$what" 0.3 30
    x11_chords_wait
    check_pastes "$what: each paste event received its text" "$SYMBOL_CLICKS"
done

# What Qt said about the clipboard (a request refused, data missing), for a failed run.
if ((E2E_FAILED > 0)) && grep -qi clipboard "$KAZELO_LOG"; then
    echo "  Kazelo's log on the clipboard:"
    grep -i clipboard "$KAZELO_LOG" | tail -n 20 | sed 's/^/    /'
fi
e2e_finish
