#!/usr/bin/env bash
# End to end on Windows, as far as Wine shows it: kazelo.exe under Wine with a Japanese locale
# (code page 932) on a virtual X display with openbox, Wine's Notepad as the target, real mouse
# clicks on Kazelo's buttons at the places its widget map gives. Notepad saves in the ANSI code
# page, so its files must hold exactly the CP932 bytes the clicks insert, CR LF included.
# Usage: windows_e2e.sh <Windows build folder> <Wine prefix made by wine_prefix.sh>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(realpath "$1")
prefix=$(realpath "$2")
source "$root/tests/e2e/lib/wine.sh"
source "$root/tests/e2e/lib/clicks.sh"
# Each result with the seconds since the start.
E2E_TIMES=1

wine_stage "$build" "$prefix" "$root/data/taghelp.htm"
clipboard() { timeout 30 wine 'C:\work\clipboard_tool.exe' "$@"; }

acp=$(clipboard acp | tr -d '\r')
check_eq "the code page Windows programs see" 932 "$acp"

KAZELO_DIR=$WINE_DRIVE/kazelo
expected=$X11_DIR/expected
actual=$X11_DIR/actual
: >"$expected"
append() { printf "$@" >>"$expected"; }

wine_notepad_start page.html 0 20 || e2e_abort "Notepad did not start"
first=$NOTEPAD
first_file=$NOTEPAD_FILE
printf '[POSITION]\r\nleft=600\r\ntop=40\r\n' >"$KAZELO_DIR/kazelo.ini"
wine_kazelo_start || e2e_abort "Kazelo did not start"

# The shared click scenario (clicks.table) into the first Notepad. After a pictogram and a tag,
# the clipboard holds CF_TEXT with the exact CP932 bytes (a tag's CR LF included) and
# CF_UNICODETEXT with the same text (the pictogram as its private-use character).
last_button=""
clicks_paste() {
    wine_paste "$first" "$1"
    append "$2"
    last_button=$1
}
clicks_click() { x11_kazelo_click "$1"; }
clicks_page() { x11_kazelo_page "$1" "$2"; }
clicks_first() { fail "no keyboard choice in a box under Wine: $1"; }
clicks_clipboard() {  # <pasted bytes> <Unicode text>
    clipboard text >"$actual"
    check_bytes "clipboard after $last_button: CF_TEXT holds the pasted CP932 bytes" \
        <(printf "$1") "$actual"
    clipboard unicode >"$actual"
    check_bytes "clipboard after $last_button: CF_UNICODETEXT holds the same text" \
        <(printf "$2") "$actual"
}
clicks_play windows || e2e_abort "the click scenario could not be played"

# Quick clicks: each is one insertion, in order, none lost.
x11_kazelo_page 0 0
x11_kazelo_click RButtonMtab1a
wine_target "$first"
before=$(kazelo_deliveries_begun)
for button in BitBtn1 BitBtn2 BitBtn3 BitBtn4 BitBtn5 BitBtn6; do
    x11_kazelo_click "$button"
done
try_for 30 kazelo_deliveries_over "$before" 6 ||
    fail "$(($(kazelo_deliveries_begun) - before)) of 6 deliveries begun, the last not ended, within 30 s"
append '\xf8\x9f\xf8\xa0\xf8\xa1\xf8\xa2\xf8\xa3\xf8\xa4'
x11_kazelo_click RButtonMtab1b

wine_notepad_save "$first" "$first_file" "$expected"
check_bytes "Notepad's file holds the clicks' CP932 bytes" "$expected" "$first_file"

# --- Fixed mode -----------------------------------------------------------------------------
# With the target fixed, another Notepad in front does not receive the text; once the fixed
# Notepad is closed, Kazelo falls back to auto mode and follows the foreground again.
wine_notepad_start other.txt 0 400 || e2e_abort "the second Notepad did not start"
second=$NOTEPAD
second_file=$NOTEPAD_FILE
wine_target "$first"
x11_kazelo_mode_click
wine_paste "$second" BitBtn2
append '&#63648;'
wine_notepad_save "$first" "$first_file" "$expected"
check_bytes "fixed mode pastes into the fixed Notepad" "$expected" "$first_file"
wine_notepad_close "$first"
wait_for 10 "the mode button back on auto after the fixed Notepad closed" eval '! kazelo_fixed'
: >"$expected"
wine_paste "$second" BitBtn2
append '&#63648;'
wine_notepad_save "$second" "$second_file" "$expected"
check_bytes "fixed mode falls back to auto when its Notepad closes" "$expected" "$second_file"

# --- Settings -------------------------------------------------------------------------------
# Written beside kazelo.exe at exit in the Windows profile format (CR LF); the numeric form
# and the plain tag form come back after a restart.
wine_kazelo_close "after fixed mode"
ini=$KAZELO_DIR/kazelo.ini
if grep -q $'^s-jis=0\r$' "$ini" && grep -q $'^\\[TAGDOC\\]\r$' "$ini" &&
    grep -q $'^t1=0\r$' "$ini"; then
    ok "settings written beside kazelo.exe with CR LF"
else
    fail "settings written beside kazelo.exe: $(od -c "$ini" | head -20)"
fi
wine_kazelo_start || e2e_abort "Kazelo did not start again"
x11_kazelo_page 0 0
wine_paste "$second" BitBtn3
append '&#63649;'
x11_kazelo_page 2 0
wine_paste "$second" BitBtn169
append '<!--  -->\r\n'
wine_notepad_save "$second" "$second_file" "$expected"
check_bytes "settings survive a restart" "$expected" "$second_file"

# --- The clipboard error ----------------------------------------------------------------------
# Another program holds the clipboard open: the click shows the error box, nothing is pasted;
# once the clipboard is free again, clicks paste as before.
x11_kazelo_page 0 0
ready=$WINE_DRIVE/work/holding
rm -f "$ready"
clipboard hold 6000 'C:\work\holding' &
holder=$!
wait_for 10 "the helper holding the clipboard" test -e "$ready"
wine_paste "$second" BitBtn3
box=$(wine_find_window '^Kazelo$')
if [[ -n $box ]]; then ok "the clipboard error box shows"; else fail "the clipboard error box shows"; fi
end_wait "$holder" 30 "the clipboard helper" "its hold of 6 s"
if [[ -n $box ]]; then
    timeout 20 xdotool windowactivate --sync "$box" key --clearmodifiers Return
    wait_for 5 "the error box closing" eval "! xdotool search --onlyvisible --name '^Kazelo\$'"
fi
wine_notepad_save "$second" "$second_file" "$expected"
check_bytes "nothing is pasted while the clipboard is held" "$expected" "$second_file"
wine_paste "$second" BitBtn3
append '&#63649;'
wine_notepad_save "$second" "$second_file" "$expected"
check_bytes "clicks paste again once the clipboard is free" "$expected" "$second_file"

# --- The emoji form -------------------------------------------------------------------------
# Chosen in a pictogram's context menu; into a Notepad that opened a UTF-8 file (its byte order
# mark says so), which it saves in UTF-8 again. Five pictograms: two standard emoji, a keycap,
# one beyond the BMP (a surrogate pair in UTF-16), one without a standard emoji (numeric form).
# The clipboard holds the text as CF_UNICODETEXT; Kazelo offers no Shift-JIS bytes for it.
wine_notepad_start emoji.txt 0 20 '\xef\xbb\xbf' || e2e_abort "the third Notepad did not start"
emoji=$NOTEPAD
emoji_file=$NOTEPAD_FILE
: >"$expected"
append '\xef\xbb\xbf'
x11_kazelo_page 0 0
wine_activate "$emoji"
xdotool mousemove 1000 740
x11_kazelo_choose_emoji_form
wine_paste "$emoji" BitBtn1
append '\xe2\x98\x80\xef\xb8\x8f'
wine_paste "$emoji" BitBtn4
append '\xe2\x9b\x84'
x11_kazelo_page 0 1
wine_paste "$emoji" BitBtn125
append '1\xef\xb8\x8f\xe2\x83\xa3'
clipboard unicode >"$actual"
check_bytes "clipboard after the keycap: CF_UNICODETEXT holds it" \
    <(printf '1\xef\xb8\x8f\xe2\x83\xa3') "$actual"
wine_paste "$emoji" BitBtn139
append '\xf0\x9f\x98\x83'
wine_paste "$emoji" BitBtn108
append '&#63861;'
wine_notepad_save "$emoji" "$emoji_file" "$expected"
check_bytes "emoji form: Notepad's UTF-8 file holds the emoji byte for byte" "$expected" \
    "$emoji_file"
x11_kazelo_page 0 0

# Closed right after a click: the delivery ends first, and Kazelo still ends.
wine_target "$second"
before=$(kazelo_deliveries_begun)
xdotool mousemove 1000 740
x11_kazelo_click BitBtn4
# The close comes once the delivery has begun (its first step is in the trace).
wait_for 10 "the start of the delivery of BitBtn4" eval '(($(kazelo_deliveries_begun) > before))'
wine_kazelo_close "right after a click"

e2e_finish
