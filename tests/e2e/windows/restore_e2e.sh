#!/usr/bin/env bash
# End to end on Windows, as far as Wine shows it: the clipboard put back after a paste
# ([CLIPBOARD] restore=1), through the clipboard calls themselves. kazelo.exe under Wine with a
# Japanese locale, Wine's Notepad as the target, real clicks. Before each click another program
# (clipboard_tool own) puts a text and bytes in a registered format of its own on the clipboard:
#  - a click pastes its text into Notepad, and then the clipboard holds the other program's text
#    and its format's bytes again;
#  - a click with the target closed fails, and leaves Kazelo's text on the clipboard.
# Usage: restore_e2e.sh <Windows build folder> <Wine prefix made by wine_prefix.sh>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(realpath "$1")
prefix=$(realpath "$2")
source "$root/tests/e2e/lib/wine.sh"
# Each result with the seconds since the start.
E2E_TIMES=1

wine_stage "$build" "$prefix"
clipboard() { timeout 30 wine 'C:\work\clipboard_tool.exe' "$@"; }

KAZELO_DIR=$WINE_DRIVE/kazelo
expected=$X11_DIR/expected
: >"$expected"
wine_notepad_start page.txt 0 20 || e2e_abort "Notepad did not start"
printf '[POSITION]\r\nleft=600\r\ntop=40\r\n[CLIPBOARD]\r\nrestore=1\r\n' >"$KAZELO_DIR/kazelo.ini"
wine_kazelo_start || e2e_abort "Kazelo did not start"

# The other program's content, and whether the clipboard holds it.
own_clipboard() {
    clipboard own "user's text" || fail "the other program could not set the clipboard"
}
former_text() { [[ $(clipboard unicode) == "user's text" ]]; }
former_format() { [[ $(clipboard format | hex_of) == 000102ff ]]; }

# --- A click --------------------------------------------------------------------------------
own_clipboard
check "the other program's text on the clipboard before the click" former_text
wine_paste "$NOTEPAD" BitBtn1
printf '\xf8\x9f' >>"$expected"
wine_notepad_save "$NOTEPAD" "$NOTEPAD_FILE" "$expected"
check_bytes "the click's text in Notepad" "$expected" "$NOTEPAD_FILE"
wait_for 10 "the other program's text on the clipboard again" former_text &&
    ok "the former text is back"
check "the former format's bytes are back" former_format

# --- A failed delivery ------------------------------------------------------------------------
own_clipboard
wine_notepad_close "$NOTEPAD"
wait_for 10 "the status line without a target once Notepad closed" \
    eval '[[ -z $(kazelo_status) ]]'
before=$(kazelo_deliveries_begun)
xdotool mousemove 1000 740
x11_kazelo_click BitBtn1
wait_for 20 "the delivery without a target over" kazelo_deliveries_over "$before" 1
check_bytes "no target: Kazelo's text stays on the clipboard" <(printf '\xf8\x9f') \
    <(clipboard text)
if former_format; then fail "no target: the former format came back"; else
    ok "no target: the former format is not back"
fi
traced() { grep -c -- "paste: $1" "$KAZELO_LOG"; }
check_eq "the kept clipboard: restored after the paste, dropped after the failed one" "1 1" \
    "$(traced 'clipboard restored') $(traced 'kept clipboard dropped')"

((E2E_FAILED == 0)) || {
    echo "Kazelo's log:"
    tail -n 40 "$KAZELO_LOG"
}
e2e_finish
