#!/usr/bin/env bash
# A short demonstration on a virtual X display: FeatherPad as the target, Kazelo beside it, a
# few real mouse clicks on Kazelo's buttons (a pictogram in each of its three forms, a symbol,
# a tag, the new page). Prints
# the text that landed in the editor and saves a screenshot to docs/screenshot.png.
# Usage: scripts/demo.sh [kazelo executable]   (default build/app/kazelo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$root/scripts/e2e/desktop.sh"
source "$root/tests/e2e/app_lib.sh"

desktop_start
work="$DESKTOP_DIR/demo"
mkdir -p "$work/kazelo"
editor_start "$work/page.html" >/dev/null
xdotool windowsize --sync "$EDITOR_WINDOW" 600 470 windowmove --sync "$EDITOR_WINDOW" 10 30
printf '[POSITION]\r\nleft=640\r\ntop=10\r\n' >"$work/kazelo/kazelo.ini"
kazelo_start "$exe" "$work/kazelo"

# A click that inserts: done once Kazelo has typed its Ctrl+V and let go of the keys.
insert_click() {
    target_editor
    chords_watch 1 10
    kazelo_click "$1"
    chords_wait
}

echo "Clicking: the new page (tag page), a pictogram, a symbol, a tag ..."
kazelo_page 2 0
kazelo_click CheckBox1            # plain form of the snippets
insert_click BitBtn167            # "HTML新規作成": the page skeleton
xdotool key --window "$EDITOR_WINDOW" Up Up Up Up
kazelo_page 0 0
insert_click BitBtn1              # pictogram "晴れ", two Shift-JIS bytes
kazelo_click RButtonMtab1b
insert_click BitBtn2              # pictogram "曇り" as "&#63648;"
kazelo_click BitBtn1 3            # the context menu: "Unicodeの絵文字で貼り付ける"
kazelo_popup_wait shown
xdotool key Down Return
kazelo_popup_wait gone
insert_click BitBtn1              # pictogram "晴れ" as the standard emoji U+2600 U+FE0F
insert_click BitBtn6              # pictogram "台風" as U+1F300
kazelo_page 1 0
insert_click SpeedButton2         # symbol "。"
kazelo_page 2 2
insert_click BitBtn212            # a horizontal rule
kazelo_page 0 0

editor_save
echo "----- the editor's file (UTF-8) -----"
cat "$EDITOR_FILE"
echo
echo "-------------------------------------"
mkdir -p "$root/docs"
import -window root -crop 860x540+0+0 "$root/docs/screenshot.png"
echo "screenshot: docs/screenshot.png"
kazelo_close
