#!/usr/bin/env bash
# End to end: the emoji form into a UTF-8 editor on a virtual X display with openbox. A
# right-click on a pictogram and the menu's item choose it; five pictograms (one a keycap, one
# without a standard emoji) and an access-key link then land in the editor byte for byte as
# UTF-8, the status line names the pictogram that went in the numeric form, and the choice
# survives a restart. Usage: emoji_e2e.sh <kazelo executable> [featherpad|mousepad]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
export EDITOR_KIND=${2:-featherpad}
source "$root/scripts/e2e/desktop.sh"
source "$here/app_lib.sh"

# The editor's file as it is: UTF-8 with LF, which the emoji form's clipboard offer holds.
editor_bytes() {
    ! _editor_modified || editor_save >/dev/null
    cat "$EDITOR_FILE"
}

e2e_stage || exit 1

# The context menu of a pictogram button: its one item, chosen with the keyboard.
choose_emoji_form() {
    kazelo_click BitBtn1 3 && kazelo_popup_wait shown && xdotool key Down Return &&
        kazelo_popup_wait gone ||
        { echo "FAIL the context menu's item was not chosen"; failures=$((failures + 1)); }
}

expect_base
kazelo_page 0 0
choose_emoji_form
paste_click BitBtn1 '\xe2\x98\x80\xef\xb8\x8f'          # 晴れ U+2600 U+FE0F
paste_click BitBtn4 '\xe2\x9b\x84'                      # 雪 U+26C4
kazelo_page 0 1
paste_click BitBtn125 '1\xef\xb8\x8f\xe2\x83\xa3'       # １ keycap
paste_click BitBtn139 '\xf0\x9f\x98\x83'                # わーい U+1F603
paste_click BitBtn108 '&#63861;'                        # ｉモード: no standard emoji
if kazelo_status_wait '絵文字なし: &#63861;'; then
    echo "ok   the status line names the numeric stand-in"
else
    echo "FAIL status line '$(kazelo_status)', expected '絵文字なし: &#63861;'"
    failures=$((failures + 1))
fi
# The note stays until the next delivery (the target is still the editor: no change of target
# clears it), which shows the target again.
kazelo_click BitBtn140
expect_add "click on BitBtn140 after the note" '\xf0\x9f\x98\xa0'  # ちっ U+1F620
check_added "click on BitBtn140 after the note"
target_editor && echo "ok   the next delivery shows the target again"
# An access-key link with easy focus on carries the keycap; plain form.
kazelo_page 2 0
kazelo_click CheckBox1
kazelo_page 2 2
kazelo_click SpeedButton344
paste_click BitBtn199 '<A HREF="" ACCESSKEY="1">1\xef\xb8\x8f\xe2\x83\xa3</A><BR>\n'
section_check "emoji form into $EDITOR_KIND"

# The choice is written at exit under its own key and comes back.
kazelo_close
ini="$work/kazelo/kazelo.ini"
if grep -q $'^unicode=1\r$' "$ini" && grep -q $'^s-jis=1\r$' "$ini"; then
    echo "ok   emoji form written at exit"
else
    echo "FAIL emoji form written at exit (unicode=1, s-jis=1 expected): $(tr '\r\n' '  ' <"$ini")"
    failures=$((failures + 1))
fi
kazelo_start "$exe" "$work/kazelo" || exit 1
kazelo_page 0 0
paste_click BitBtn2 '\xe2\x98\x81\xef\xb8\x8f'          # 曇り U+2601 U+FE0F
section_check "emoji form after a restart"
kazelo_close

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
