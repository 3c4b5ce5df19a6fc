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


desktop_start "${2:-}" || exit 1
work="$DESKTOP_DIR/work"
mkdir -p "$work"
editor_start "$work/out.txt" >/dev/null || exit 1
# Side by side: the editor on the left, Kazelo (placed by its settings file) on the right.
xdotool windowsize --sync "$EDITOR_WINDOW" 560 500 windowmove --sync "$EDITOR_WINDOW" 0 0
mkdir -p "$work/kazelo"
printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/kazelo/kazelo.ini"
kazelo_start "$exe" "$work/kazelo" || exit 1

expected="$DESKTOP_DIR/expected"
: >"$expected"
append() { printf "$@" >>"$expected"; }

# Pictogram "晴れ" in both output forms.
target_editor
kazelo_click BitBtn1
append '\xf8\x9f'
kazelo_click RButtonMtab1b
target_editor
kazelo_click BitBtn1
append '&#63647;'

# Symbols: "―" with the trail byte 5C (sub-page "Ⅰ", row 4, cell 4), and after a visit to
# sub-page "Ⅲ" the first button of "Ⅰ" again.
kazelo_page 1 0
target_editor
kazelo_click SpeedButton28
append '\x81\x5c'
kazelo_page 1 2
kazelo_page 1 0
target_editor
kazelo_click SpeedButton1
append '\x81\x41'

# A tag in both forms: the comment, annotated (design state), then plain.
kazelo_page 2 0
target_editor
kazelo_click BitBtn169
append '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'
kazelo_click CheckBox1
target_editor
kazelo_click BitBtn169
append '<!--  -->\r\n'

# The new page with colours chosen in the boxes: background 黒 (first item) by the keyboard.
kazelo_click ComboBox1
xdotool key Home Return
sleep 0.3
target_editor
kazelo_click BitBtn167
append '<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n<BODY BGCOLOR="BLACK" TEXT="BLACK" LINK="RED">\r\n'
append '<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xa9\x82\xe7 -->\r\n\r\n\r\n\r\n\r\n\r\n'
append '<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xdc\x82\xc5 -->\r\n</BODY></HTML>'

# Access-key link "1" with easy focus on, numeric output form, plain form.
kazelo_page 2 2
kazelo_click SpeedButton344
target_editor
kazelo_click BitBtn199
append '<A HREF="" ACCESSKEY="1">&#63879;</A><BR>\r\n'

editor_bytes >"$DESKTOP_DIR/actual"
check_bytes "clicks insert their bytes" "$expected" "$DESKTOP_DIR/actual"

# Fixed mode: with another window in front, the text still goes to the editor.
target_editor
kazelo_click ApChengeBtn
# Below the editor, clear of Kazelo, so that the clicks still reach Kazelo's buttons.
xclock -geometry 120x120+20+600 -title Other >/dev/null 2>&1 &
clock=$!
other=$(timeout 20 xdotool search --sync --onlyvisible --name '^Other$' | head -n1)
if [[ $DESKTOP_WM == none ]]; then
    xdotool windowraise "$other" windowfocus --sync "$other"
else
    xdotool windowactivate --sync "$other"
fi
sleep 0.6
kazelo_page 0 0
kazelo_click BitBtn2
append '&#63648;'
kill "$clock"
wait "$clock" 2>/dev/null
editor_bytes >"$DESKTOP_DIR/actual"
check_bytes "fixed mode pastes into the fixed editor" "$expected" "$DESKTOP_DIR/actual"

if [[ $DESKTOP_WM == none ]]; then
    kill "$KAZELO_PID"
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
    echo "FAIL settings written at exit: $(tr '\r\n' '  ' <"$ini")"
    failures=$((failures + 1))
fi
kazelo_start "$exe" "$work/kazelo" || exit 1
kazelo_page 0 0
target_editor
kazelo_click BitBtn3
append '&#63649;'
kazelo_page 2 0
target_editor
kazelo_click BitBtn169
append '<!--  -->\r\n'
editor_bytes >"$DESKTOP_DIR/actual"
check_bytes "settings survive a restart" "$expected" "$DESKTOP_DIR/actual"
kazelo_close

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
