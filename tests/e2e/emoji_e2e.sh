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
source "$here/lib/x11_expect.sh"

# The editor's file as it is: UTF-8 with LF, which the emoji form's clipboard offer holds.
x11_editor_bytes() {
    ! x11_editor_modified || x11_editor_save >/dev/null
    cat "$X11_EDITOR_FILE"
}

x11_stage || e2e_abort "the desktop, the editor and Kazelo did not start"

x11_expect_base
x11_kazelo_page 0 0
x11_kazelo_choose_emoji_form
x11_paste_click BitBtn1 '\xe2\x98\x80\xef\xb8\x8f'          # 晴れ U+2600 U+FE0F
x11_paste_click BitBtn4 '\xe2\x9b\x84'                      # 雪 U+26C4
x11_kazelo_page 0 1
x11_paste_click BitBtn125 '1\xef\xb8\x8f\xe2\x83\xa3'       # １ keycap
x11_paste_click BitBtn139 '\xf0\x9f\x98\x83'                # わーい U+1F603
x11_paste_click BitBtn108 '&#63861;'                        # ｉモード: no standard emoji
if try_for 5 kazelo_status_has '絵文字なし: &#63861;'; then
    ok "the status line names the numeric stand-in"
else
    fail "status line '$(kazelo_status)', expected '絵文字なし: &#63861;'"
fi
# The note stays until the next delivery (the target is still the editor: no change of target
# clears it), which shows the target again.
x11_kazelo_click BitBtn140
x11_expect_add "click on BitBtn140 after the note" '\xf0\x9f\x98\xa0'  # ちっ U+1F620
x11_check_added "click on BitBtn140 after the note"
x11_target_editor && ok "the next delivery shows the target again"
# An access-key link with easy focus on carries the keycap; plain form.
x11_kazelo_page 2 0
x11_kazelo_click CheckBox1
x11_kazelo_page 2 2
x11_kazelo_click SpeedButton344
x11_paste_click BitBtn199 '<A HREF="" ACCESSKEY="1">1\xef\xb8\x8f\xe2\x83\xa3</A><BR>\n'
x11_section_check "emoji form into $EDITOR_KIND"

# The choice is written at exit under its own key and comes back.
x11_kazelo_close
ini="$work/kazelo/kazelo.ini"
if grep -q $'^unicode=1\r$' "$ini" && grep -q $'^s-jis=1\r$' "$ini"; then
    ok "emoji form written at exit"
else
    fail "emoji form written at exit (unicode=1, s-jis=1 expected): $(tr '\r\n' '  ' <"$ini")"
fi
x11_kazelo_start "$exe" "$work/kazelo" || e2e_abort "Kazelo did not start again"
x11_kazelo_page 0 0
x11_paste_click BitBtn2 '\xe2\x98\x81\xef\xb8\x8f'          # 曇り U+2601 U+FE0F
x11_section_check "emoji form after a restart"
x11_kazelo_close

e2e_finish
