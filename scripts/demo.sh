#!/usr/bin/env bash
# A short demonstration on a virtual X display: FeatherPad as the target, Kazelo beside it, a
# few real mouse clicks on Kazelo's buttons (a pictogram in each of its three forms, a symbol,
# a tag, the new page). Prints the text that landed in the editor and saves a screenshot to
# docs/screenshot.png. The desktop and the clicks are the end-to-end tests' (tests/e2e/lib).
# Usage: scripts/demo.sh [kazelo executable]   (default build/app/kazelo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$root/tests/e2e/lib/x11.sh"
source "$root/tests/e2e/lib/x11_kazelo.sh"

x11_start
work="$X11_DIR/demo"
mkdir -p "$work/kazelo"
x11_editor_start "$work/page.html"
xdotool windowsize --sync "$X11_EDITOR_WINDOW" 600 470 windowmove --sync "$X11_EDITOR_WINDOW" 10 30
printf '[POSITION]\r\nleft=640\r\ntop=10\r\n' >"$work/kazelo/kazelo.ini"
x11_kazelo_start "$exe" "$work/kazelo"

# A click that inserts: done once Kazelo has typed its Ctrl+V and let go of the keys.
insert_click() {
    x11_target_editor
    x11_chords_watch 1 10
    x11_kazelo_click "$1"
    x11_chords_wait
}

echo "Clicking: the new page (tag page), a pictogram, a symbol, a tag ..."
x11_kazelo_page 2 0
x11_kazelo_click CheckBox1            # plain form of the snippets
insert_click BitBtn167                # "HTML新規作成": the page skeleton
xdotool key --window "$X11_EDITOR_WINDOW" Up Up Up Up
x11_kazelo_page 0 0
insert_click BitBtn1                  # pictogram "晴れ", two Shift-JIS bytes
x11_kazelo_click RButtonMtab1b
insert_click BitBtn2                  # pictogram "曇り" as "&#63648;"
x11_kazelo_choose_emoji_form          # the context menu: "Unicodeの絵文字で貼り付ける"
insert_click BitBtn1                  # pictogram "晴れ" as the standard emoji U+2600 U+FE0F
insert_click BitBtn6                  # pictogram "台風" as U+1F300
x11_kazelo_page 1 0
insert_click SpeedButton2             # symbol "。"
x11_kazelo_page 2 2
insert_click BitBtn212                # a horizontal rule
x11_kazelo_page 0 0

x11_editor_save
echo "----- the editor's file (UTF-8) -----"
cat "$X11_EDITOR_FILE"
echo
echo "-------------------------------------"
mkdir -p "$root/docs"
import -window root -crop 860x540+0+0 "$root/docs/screenshot.png"
echo "screenshot: docs/screenshot.png"
x11_kazelo_close
