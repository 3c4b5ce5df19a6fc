#!/usr/bin/env bash
# The delivery layer on a real X server: the Watcher follows FeatherPad, a paste lands in it
# byte for byte, the clipboard offers the exact CP932 bytes, and a closed fixed target falls
# back to auto mode.
# Usage: delivery_e2e.sh <kazelo_delivery_driver> <openbox|none>
set -uo pipefail
driver=$1
wm=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/x11.sh"
source "$here/../lib/driver.sh"

x11_start --wm "$wm" || e2e_abort "the desktop did not start"

driver_start "$driver"
driver_ask own
own=$DRIVER_ANSWER
echo "own window $own"

# The editor's title is its file's path, short enough to be read whole; the name holds kanji
# and half-width katakana.
dir=$(mktemp -d /tmp/kzXXXX)
e2e_on_exit rm -rf "$dir"
file="$dir/メモ帳ｶﾅ.txt"
x11_editor_start "$file" || e2e_abort "the editor did not start"
title_hex=$(printf '%s' "$file" | iconv -f UTF-8 -t CP932 | hex_of)

echo "-- the Watcher reports the editor with its title"
driver_await "status $title_hex" 10
driver_ask target
check_eq "the target" "$X11_EDITOR_WINDOW" "$DRIVER_ANSWER"
driver_ask title "$X11_EDITOR_WINDOW"
check_eq "the title read (CP932)" "$title_hex" "$DRIVER_ANSWER"

echo "-- with our own window in front the target stays"
driver_read_steps
x11_activate "$own"
driver_await_step "$STEPS" 5 "$own"
driver_ask target
check_eq "the target while our window is in front" "$X11_EDITOR_WINDOW" "$DRIVER_ANSWER"

echo "-- a paste lands in the editor byte for byte"
# A, pictogram F89F, ≒ (81 E0), half-width ｱｲ, CR LF, B
text_hex="41f89f81e0b1b20d0a42"
driver_ask paste "$text_hex"
check_eq "the paste's error" "" "$DRIVER_ANSWER"
check_eq "the clipboard's exact bytes" "$text_hex" \
    "$(xclip -selection clipboard -t 'text/plain;charset=Shift_JIS' -o | hex_of)"
check_eq "the clipboard's Unicode text" \
    "$(printf 'A\xee\x98\xbe\xe2\x89\x92\xef\xbd\xb1\xef\xbd\xb2\nB' | hex_of)" \
    "$(xclip -selection clipboard -o | hex_of)"
wait_for 5 "the editor showing the change" x11_editor_modified
x11_editor_save
# FeatherPad saves UTF-8 with LF; Kazelo's texts are CP932 with CR LF.
check_eq "the saved file" "$text_hex" "$(as_kazelo_bytes <"$X11_EDITOR_FILE" | hex_of)"
check_eq "the window with the focus" "$X11_EDITOR_WINDOW" "$(xdotool getwindowfocus)"

echo "-- in fixed mode other windows do not count, and closing the target falls back"
xlogo -geometry 150x150+300+300 >"$X11_DIR/xlogo.log" 2>&1 &
xlogo_pid=$!
e2e_on_exit kill "$xlogo_pid"
logo=$(timeout 20 xdotool search --sync --onlyvisible --class '^xlogo$' | head -n1)
# A new window may take the focus; the editor is the one to fix.
x11_activate "$X11_EDITOR_WINDOW"
driver_await_target "$X11_EDITOR_WINDOW" 5
driver_forget_lines
driver_ask fixed
check_eq "the mode after 'fixed'" 1 "$DRIVER_ANSWER"
# A decision under way when the mode changed still ran in auto mode.
driver_await_watcher_idle 5
driver_read_steps
x11_activate "$logo"
driver_await_step "$STEPS" 5
driver_ask target
check_eq "the fixed target with another window in front" "$X11_EDITOR_WINDOW" "$DRIVER_ANSWER"
check "no status change in fixed mode" driver_no_line "status"
x11_editor_close
driver_await "status " 5
driver_await "fallback" 5
driver_ask auto
check_eq "the mode after the fallback (0: auto)" 0 "$DRIVER_ANSWER"

echo "-- back in auto mode the Watcher follows again (WM_NAME title)"
x11_activate "$logo"
driver_await "status $(printf xlogo | hex_of)" 5
driver_await_target "$logo" 2
ok "the Watcher follows xlogo by its WM_NAME"

echo "-- an empty text is still a delivery"
driver_ask paste ""
check_eq "the empty paste's error" "" "$DRIVER_ANSWER"
check_eq "the clipboard's bytes after an empty paste" "" \
    "$(xclip -selection clipboard -t 'text/plain;charset=Shift_JIS' -o | hex_of)"

driver_stop
e2e_finish
