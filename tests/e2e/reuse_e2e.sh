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
exe=$(realpath "$1")
wm=$2
export EDITOR_KIND=$3
cycles=${4:-5}
source "$here/lib/x11_expect.sh"

x11_start --wm "$wm" || e2e_abort "the desktop did not start"
# Files right in X11_DIR: FeatherPad's title is the file's path, and their names must differ
# within the 34 bytes that the status line shows.
work=$X11_DIR
mkdir -p "$work/kazelo"
printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/kazelo/kazelo.ini"

# An editor on <file>, left of Kazelo, the target once it has been in front.
open_editor() {  # <file>
    x11_editor_start "$1" || return 1
    xdotool windowsize --sync "$X11_EDITOR_WINDOW" 560 500 windowmove --sync "$X11_EDITOR_WINDOW" 0 0
    x11_editor_focus
}

# The status line names a target (never empty while a titled window is in front) other than
# the closed window (its title, when given).
status_names_another() {  # [<closed window's title>]
    local status
    status=$(kazelo_status)
    [[ -n $status && $status != "${1:-}" ]]
}

# One click on the first pictogram (晴れ, F8 9F) must land in the editor in front, and only there.
# First the status line must name a target other than the closed window. It shows the title as
# read when the window became the target: with a window manager that focuses new windows at once
# (icewm) that may be the editor's title before its file was loaded ("FeatherPad"), so it is not
# compared with the title the editor has now.
click_lands() {  # <what> [<closed window's title>]
    local what=$1 closed=${2:-}
    if ! try_for 5 status_names_another "$closed"; then
        fail "$what: status line shows '$(kazelo_status)', not the new editor"
        return 1
    fi
    # Each editor starts on an empty file.
    : >"$X11_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    x11_kazelo_click BitBtn1
    x11_expect_add "$what" '\xf8\x9f'
    x11_check_added "$what"
}

# The status line's text for the editor in front: its title's first 34 bytes (ASCII here).
status_of_editor() {
    xdotool getwindowname "$X11_EDITOR_WINDOW" | head -c 34
}

open_editor "$work/f.txt" || e2e_abort "the first editor did not start"
x11_kazelo_start "$exe" "$work/kazelo" || e2e_abort "Kazelo did not start"
x11_target_editor
click_lands "the first editor receives" || e2e_abort "the first click did not land"

arranged=0
landed=0
for ((i = 1; i <= cycles; i++)); do
    old=$X11_EDITOR_WINDOW
    old_title=$(status_of_editor)
    x11_editor_close
    open_editor "$work/r$i.txt" || e2e_abort "the editor of cycle $i did not start"
    if [[ $X11_EDITOR_WINDOW != "$old" ]]; then
        echo "note cycle $i: the new editor got id $X11_EDITOR_WINDOW, not $old (reuse not arranged)"
    else
        arranged=$((arranged + 1))
    fi
    click_lands "cycle $i: a new editor with id $X11_EDITOR_WINDOW (closed: $old) receives" \
        "$old_title" && landed=$((landed + 1))
done
echo "reuse: $landed of $cycles clicks landed; $arranged of $cycles new editors reused the id"
((arranged > 0)) || fail "no new editor reused a closed editor's id: the case was not arranged"

# Two editors open; the target closes and the other is focused.
x11_editor_keep second
open_editor "$work/a.txt" || e2e_abort "editor a did not start"
x11_editor_keep a
open_editor "$work/b.txt" || e2e_abort "editor b did not start"
# Taken as the target once the status line shows a title other than the first editor's.
try_for 5 status_names_another "$(kazelo_status)"
closed=$(kazelo_status)
x11_editor_close
x11_editor_use a
# A window manager gives the focus to the remaining window; without one it goes nowhere.
[[ $wm != none ]] || x11_editor_focus
click_lands "the target closed, the other editor in front receives" "$closed"

e2e_finish
