#!/usr/bin/env bash
# The delivery layer on a real X server: the Watcher follows FeatherPad, a paste lands in it
# byte for byte, the clipboard offers the exact CP932 bytes, and a closed fixed target falls
# back to auto mode.
# Usage: delivery_e2e.sh <kazelo_delivery_driver> <openbox|none>
set -euo pipefail
driver=$1
wm=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/e2e/desktop.sh
source "$here/../../../scripts/e2e/desktop.sh"
source "$here/driver_io.sh"

if [[ $wm == none ]]; then desktop_start --no-wm; else desktop_start; fi

hex_of() { od -An -v -tx1 | tr -d ' \n'; }
# The window becomes what the user works in, as a click on it would make it.
use_window() {
    if [[ $DESKTOP_WM == none ]]; then
        xdotool windowraise "$1" windowfocus --sync "$1"
    else
        xdotool windowactivate --sync "$1"
    fi
}

driver_start "$driver"
ask own
own=$ANSWER
echo "own window $own"

# The editor's title is its file's path; the name holds kanji and half-width katakana.
dir=$(mktemp -d /tmp/kzXXXX)
file="$dir/メモ帳ｶﾅ.txt"
editor_start "$file" >/dev/null
title_hex=$(printf '%s' "$file" | iconv -f UTF-8 -t CP932 | hex_of)

step "the Watcher reports the editor with its title"
await "status $title_hex" 10
ask target
[[ $ANSWER == "$EDITOR_WINDOW" ]] || fail "target is not the editor"
ask title "$EDITOR_WINDOW"
[[ $ANSWER == "$title_hex" ]] || fail "title read differs"

step "with our own window in front the target stays"
read_steps
use_window "$own"
await_step "$STEPS" 5 "$own"
ask target
[[ $ANSWER == "$EDITOR_WINDOW" ]] || fail "target changed while our window was in front"

step "a paste lands in the editor byte for byte"
# A, pictogram F89F, ≒ (81 E0), half-width ｱｲ, CR LF, B
text_hex="41f89f81e0b1b20d0a42"
ask paste "$text_hex"
[[ $ANSWER == "" ]] || fail "paste failed"
[[ $(xclip -selection clipboard -t 'text/plain;charset=Shift_JIS' -o | hex_of) == "$text_hex" ]] ||
    fail "clipboard does not offer the exact bytes"
[[ $(xclip -selection clipboard -o | hex_of) == "$(printf 'A\xee\x98\xbe\xe2\x89\x92\xef\xbd\xb1\xef\xbd\xb2\nB' | hex_of)" ]] ||
    fail "clipboard's Unicode text differs"
wait_for 50 bash -c "xdotool getwindowname $EDITOR_WINDOW | grep -q '^\*'" ||
    fail "the editor shows no change"
editor_save
# FeatherPad saves UTF-8 with LF; Kazelo's texts are CP932 with CR LF.
saved_hex=$(sed -z 's/\n/\r\n/g' "$file" | iconv -f UTF-8 -t CP932 | hex_of)
[[ $saved_hex == "$text_hex" ]] || fail "saved $saved_hex, expected $text_hex"
[[ $(xdotool getwindowfocus) == "$EDITOR_WINDOW" ]] || fail "the editor does not have the focus"

step "in fixed mode other windows do not count, and closing the target falls back"
xlogo -geometry 150x150+300+300 >"$DESKTOP_DIR/xlogo.log" 2>&1 &
xlogo_pid=$!
trap 'kill $xlogo_pid 2>/dev/null; desktop_stop' EXIT
logo=$(timeout 20 xdotool search --sync --onlyvisible --class '^xlogo$' | head -n1)
# A new window may take the focus; the editor is the one to fix.
use_window "$EDITOR_WINDOW"
await_target "$EDITOR_WINDOW" 5
forget_lines
ask fixed
[[ $ANSWER == 1 ]] || fail "fixed mode not set"
# A decision under way when the mode changed still ran in auto mode.
await_watcher_idle 5
read_steps
use_window "$logo"
await_step "$STEPS" 5
ask target
[[ $ANSWER == "$EDITOR_WINDOW" ]] || fail "fixed target changed"
no_line "status" || fail "status changed in fixed mode"
editor_close
await "status " 5
await "fallback" 5
ask auto
[[ $ANSWER == 0 ]] || fail "fallback left fixed mode on"

step "back in auto mode the Watcher follows again (WM_NAME title)"
use_window "$logo"
await "status $(printf xlogo | hex_of)" 5
await_target "$logo" 2

step "an empty text is still a delivery"
ask paste ""
[[ $ANSWER == "" ]] || fail "empty paste: $ANSWER"
[[ $(xclip -selection clipboard -t 'text/plain;charset=Shift_JIS' -o | hex_of) == "" ]] ||
    fail "clipboard not emptied"

driver_stop
rm -rf "$dir"
echo "PASS delivery e2e ($wm)"
