#!/usr/bin/env bash
# End to end: the clipboard put back after a paste ([CLIPBOARD] restore=1 in the settings file),
# on a virtual X display with openbox and FeatherPad. Another program (clipboard_owner) holds a
# text and a PNG image on the clipboard before each case, and ends once it loses the clipboard:
#  - one click: its text lands in the editor, and the text and the image, byte for byte, are on
#    the clipboard again, served by Kazelo;
#  - a burst of five quick clicks: each text lands once, in order, and the former content is put
#    back once, after the last;
#  - a failed delivery (the target closed before the click): Kazelo's text stays on the
#    clipboard for a paste by hand, the former content is dropped.
# Usage: restore_e2e.sh <kazelo executable> <clipboard_owner tool>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
owner_tool=$(realpath "$2")
source "$here/lib/x11_expect.sh"
# The trace tells when a delivery is over and what became of the kept clipboard.
export KAZELO_DEBUG=1

x11_desktop || e2e_abort "the desktop did not start"
printf '[CLIPBOARD]\r\nrestore=1\r\n' >"$work/kazelo/kazelo.ini"
x11_editor_left || e2e_abort "the editor did not start"
x11_kazelo_start_right || e2e_abort "Kazelo did not start"
x11_expect_base

png="$work/user.png"
convert -size 7x5 gradient:red-blue "$png" || e2e_abort "no test image (ImageMagick)"
OWNER_PID=""
# Another program takes the clipboard with <text> and the image.
own_clipboard() {  # <text>
    printf '%s' "$1" >"$work/user.txt"
    : >"$work/owner.out"
    QT_QPA_PLATFORM=xcb "$owner_tool" "$work/user.txt" "$png" >"$work/owner.out" 2>&1 &
    OWNER_PID=$!
    wait_for 10 "the other program holding the clipboard" grep -qx ready "$work/owner.out"
}
# The clipboard's bytes in <target> are those of <file>.
clipboard_holds() {  # <target> <file>
    cmp -s "$2" <(timeout 5 xclip -selection clipboard -t "$1" -o)
}
# After Kazelo took the clipboard the other program has ended: what is on the clipboard from
# then on is Kazelo's to serve.
owner_gone() {
    end_wait "$OWNER_PID" 10 "the other program" "Kazelo took the clipboard" ||
        fail "the other program still held the clipboard after the click"
}
# How often the trace says <what> of the kept clipboard.
traced() {  # <what>
    grep -c -- "paste: $1" "$KAZELO_LOG"
}
former_content_back() {  # <what>
    wait_for 10 "$1: the former text on the clipboard again" \
        clipboard_holds UTF8_STRING "$work/user.txt" && ok "$1: the former text is back"
    check_bytes "$1: the former image is back, byte for byte" "$png" \
        <(timeout 5 xclip -selection clipboard -t image/png -o)
}

# --- One click --------------------------------------------------------------------------------
own_clipboard "user's text ＡＢ"
x11_paste_click BitBtn1 '\xf8\x9f'
owner_gone
former_content_back "one click"
check_eq "one click: the clipboard kept, then restored" "1 1" \
    "$(traced 'clipboard kept') $(traced 'clipboard restored')"

# --- A burst ------------------------------------------------------------------------------------
own_clipboard "second text, 2 行目"
x11_target_editor
begun=$(kazelo_deliveries_begun)
x11_chords_watch 5 30
x11_click_run 0 1 BitBtn1 BitBtn2 BitBtn3 BitBtn4 BitBtn5
for i in 1 2 3 4 5; do x11_expect_add "burst click $i" "\\xf8\\x$(printf '%x' $((0x9e + i)))"; done
x11_chords_wait
x11_check_added "five quick clicks land once each, in order" 0.3 30
wait_for 10 "the burst's five deliveries over" kazelo_deliveries_over "$begun" 5
owner_gone
former_content_back "a burst"
check_eq "a burst: the clipboard kept and restored once more, not once per click" "2 2" \
    "$(traced 'clipboard kept') $(traced 'clipboard restored')"

# --- A failed delivery --------------------------------------------------------------------------
own_clipboard "third text"
x11_editor_close
wait_for 10 "the status line without a target once the editor closed" \
    eval '[[ -z $(kazelo_status) ]]'
begun=$(kazelo_deliveries_begun)
x11_kazelo_click BitBtn1
wait_for 10 "the delivery without a target over" kazelo_deliveries_over "$begun" 1
owner_gone
check_bytes "no target: Kazelo's text stays on the clipboard" <(printf '\xf8\x9f') \
    <(timeout 5 xclip -selection clipboard -t 'text/plain;charset=Shift_JIS' -o)
check_eq "no target: the kept clipboard dropped, not restored" "3 2 1" \
    "$(traced 'clipboard kept') $(traced 'clipboard restored') $(traced 'kept clipboard dropped')"

((E2E_FAILED == 0)) || {
    echo "Kazelo's log:"
    tail -n 40 "$KAZELO_LOG"
}
e2e_finish
