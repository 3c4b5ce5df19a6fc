#!/usr/bin/env bash
# Chromium as the paste target: a program that reads the clipboard in several requests (the list
# of types first, the text later, from another thread than the one that saw the keys). Double
# clicks and a burst of clicks on symbol buttons must each land once, in order, byte for byte, in
# a text area of a local page; every paste event must receive text.
# Usage: chromium_e2e.sh <kazelo> <symbol_table tool> [openbox|fluxbox|icewm|none]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "$1")
table=$2
wm=${3:-fluxbox}
source "$root/scripts/e2e/desktop.sh"
source "$here/app_lib.sh"

title_head="Kazelo's paste target in Chromium:"
title_re="^$title_head ([0-9]+) ([0-9]+) ([0-9a-f]*)"
# The page tells its text and paste events through its title (see chromium_page.html); the
# title stands in for the editor's file in the checks of app_lib.sh.
_page_title() {
    xdotool getwindowname "$EDITOR_WINDOW" 2>/dev/null
}
editor_bytes() {
    local title
    title=$(_page_title)
    [[ $title =~ $title_re ]] || return 1
    printf '%s' "${BASH_REMATCH[3]}" | xxd -r -p | sed -z 's/\n/\r\n/g' | iconv -f UTF-8 -t CP932
}
# Nothing to save: every look reads the title afresh.
_editor_modified() { return 0; }

# check_pastes <what> <paste events expected so far>: each fired, and each inserted text.
check_pastes() {
    local title pastes="?" pasted="?"
    title=$(_page_title)
    [[ $title =~ $title_re ]] && pastes=${BASH_REMATCH[1]} pasted=${BASH_REMATCH[2]}
    if [[ $pastes == "$2" && $pasted == "$2" ]]; then
        echo "ok   $1"
    else
        echo "FAIL $1: $pastes paste events (expected $2), $pasted of them inserted text"
        failures=$((failures + 1))
    fi
}

desktop_start --wm "$wm" || exit 1
work="$DESKTOP_DIR/work"
mkdir -p "$work/kazelo"

# A throwaway profile, nothing fetched, no first-run dialogs; the page alone in an app window.
sandbox=()
[[ $(id -u) != 0 ]] || sandbox=(--no-sandbox)
chromium "${sandbox[@]}" --user-data-dir="$work/profile" --no-first-run \
    --no-default-browser-check --disable-gpu --disable-extensions --disable-sync \
    --disable-background-networking --disable-component-update --password-store=basic \
    --window-position=0,0 --window-size=560,500 --app="file://$here/chromium_page.html" \
    >"$DESKTOP_DIR/chromium.log" 2>&1 &
EDITOR_PID=$!
# Chromium makes and drops windows while it starts: a search that meets one going away fails
# (BadWindow) and is made again.
_page_window() {
    EDITOR_WINDOW=$(xdotool search --onlyvisible --name "^$title_head 0 0" 2>/dev/null | head -n1)
    [[ -n $EDITOR_WINDOW ]]
}
_desktop_wait 600 _page_window
if [[ -z $EDITOR_WINDOW ]]; then
    echo "FAIL Chromium shows no window with the page within 60 s: $(tail -n 20 "$DESKTOP_DIR/chromium.log")"
    kill "$EDITOR_PID" 2>/dev/null
    exit 1
fi
# desktop.sh focuses and ends the target as it does an editor.
echo "$EDITOR_PID $EDITOR_WINDOW $work/page" >"$DESKTOP_DIR/editor"
export EDITOR_PID EDITOR_WINDOW

printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/kazelo/kazelo.ini"
kazelo_start "$exe" "$work/kazelo" || exit 1
kazelo_page 1 0 || exit 1
target_editor || exit 1
expect_base

symbol_buttons "$table"

# Each case: seconds between buttons, clicks per button (2: a double click, 70 ms apart), the
# first button and how many buttons.
cases=(
    "0.3 2 0 10 10 double clicks are 20 insertions"
    "0 1 10 20 20 clicks with no pause land once each, in order"
)
for entry in "${cases[@]}"; do
    read -r gap repeat first count what <<<"$entry"
    buttons=("${SYMBOL_NAMES[@]:first:count}")
    target_editor
    chords_watch $((count * repeat)) 60
    click_run "$gap" "$repeat" "${buttons[@]}"
    for name in "${buttons[@]}"; do
        for ((i = 0; i < repeat; i++)); do expect_clicks "$name"; done
    done
    check_added "$what" 0.3 30
    chords_wait
    check_pastes "$what: each paste event received its text" "$SYMBOL_CLICKS"
done

# What Qt said about the clipboard (a request refused, data missing), for a failed run.
if ((failures > 0)) && grep -qi clipboard "$KAZELO_DIR/kazelo.log"; then
    echo "  Kazelo's log on the clipboard:"
    grep -i clipboard "$KAZELO_DIR/kazelo.log" | tail -n 20 | sed 's/^/    /'
fi
echo "$failures failure(s)"
[[ $failures -eq 0 ]]
