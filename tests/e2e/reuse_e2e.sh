#!/usr/bin/env bash
# Windows closed and opened, as in everyday use: the target editor closes and the next editor
# comes to the front. The X server hands a closed client's id range to the next client, so the
# new editor's window usually gets the very id the closed one had; Kazelo must take it as the new
# window it is (status line, target) and insert into it.
#   reuse: close the target, start a new editor at once (its id must equal the old one's, else
#          the cycle is reported as not arranged), wait for its title in the status line, click.
#   other: two editors open, the target closes, the other one is focused (by the window manager,
#          or by hand without one), a click inserts there.
# Usage: reuse_e2e.sh <kazelo> <openbox|fluxbox|icewm|none> <featherpad|mousepad> [cycles]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "$1")
wm=$2
export EDITOR_KIND=$3
cycles=${4:-5}
source "$root/scripts/e2e/desktop.sh"
source "$here/app_lib.sh"

desktop_start --wm "$wm" || exit 1
# Files right in DESKTOP_DIR: FeatherPad's title is the file's path, and their names must differ
# within the 34 bytes that the status line shows.
work=$DESKTOP_DIR
mkdir -p "$work/kazelo"
printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/kazelo/kazelo.ini"

# An editor on <file>, left of Kazelo, the target once it has been in front.
open_editor() {  # <file>
    editor_start "$1" >/dev/null || return 1
    xdotool windowsize --sync "$EDITOR_WINDOW" 560 500 windowmove --sync "$EDITOR_WINDOW" 0 0
    editor_focus
}

# One click on the first pictogram (晴れ, F8 9F) must land in the editor in front, and only there.
# First the status line must name a target (never empty while a titled window is in front) other
# than the closed window (its title, when given). It shows the title as read when the window
# became the target: with a window manager that focuses new windows at once (icewm) that may be
# the editor's title before its file was loaded ("FeatherPad"), so it is not compared with the
# title the editor has now.
click_lands() {  # <what> [<closed window's title>]
    local what=$1 closed=${2:-} i status=""
    for ((i = 0; i < 50; i++)); do
        status=$(kazelo_status)
        [[ -n $status && $status != "$closed" ]] && break
        sleep 0.1
    done
    if [[ -z $status || $status == "$closed" ]]; then
        echo "FAIL $what: status line shows '$status', not the new editor"
        failures=$((failures + 1))
        return 1
    fi
    # Each editor starts on an empty file.
    : >"$DESKTOP_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    kazelo_click BitBtn1
    expect_add "$what" '\xf8\x9f'
    check_added "$what"
}

# The status line's text for the editor in front: its title's first 34 bytes (ASCII here).
status_of_editor() {
    xdotool getwindowname "$EDITOR_WINDOW" | head -c 34
}

open_editor "$work/f.txt" || exit 1
kazelo_start "$exe" "$work/kazelo" || exit 1
target_editor
click_lands "the first editor receives" || exit 1

arranged=0
landed=0
for ((i = 1; i <= cycles; i++)); do
    old=$EDITOR_WINDOW
    old_title=$(status_of_editor)
    editor_close
    open_editor "$work/r$i.txt" || exit 1
    if [[ $EDITOR_WINDOW != "$old" ]]; then
        echo "note cycle $i: the new editor got id $EDITOR_WINDOW, not $old (reuse not arranged)"
    else
        arranged=$((arranged + 1))
    fi
    before=$failures
    click_lands "cycle $i: a new editor with id $EDITOR_WINDOW (closed: $old) receives" "$old_title"
    [[ $failures -ne $before ]] || landed=$((landed + 1))
done
echo "reuse: $landed of $cycles clicks landed; $arranged of $cycles new editors reused the id"
if [[ $arranged -eq 0 ]]; then
    echo "FAIL no new editor reused a closed editor's id: the case was not arranged"
    failures=$((failures + 1))
fi

# Two editors open; the target closes and the other is focused.
editor_keep second
open_editor "$work/a.txt" || exit 1
editor_keep a
open_editor "$work/b.txt" || exit 1
# Taken as the target once the status line shows a title other than the first editor's.
first=$(kazelo_status)
for ((i = 0; i < 50; i++)); do
    [[ $(kazelo_status) != "$first" && -n $(kazelo_status) ]] && break
    sleep 0.1
done
closed=$(kazelo_status)
editor_close
editor_use a
# A window manager gives the focus to the remaining window; without one it goes nowhere.
[[ $wm != none ]] || editor_focus
click_lands "the target closed, the other editor in front receives" "$closed"

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
