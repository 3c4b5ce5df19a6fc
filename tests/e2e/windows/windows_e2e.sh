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
source "$root/scripts/e2e/desktop.sh"
source "$root/tests/e2e/app_lib.sh"
source "$root/tests/e2e/clicks.sh"
source "$here/wine_lib.sh"

for file in "$build/kazelo.exe" "$build/tests/clipboard_tool.exe"; do
    [[ -f $file ]] || { echo "no $file: run scripts/build-windows.sh first" >&2; exit 1; }
done

failures=0
# Each result with the seconds since the start.
ok() { printf 'ok   %4ss %s\n' "$SECONDS" "$1"; }
fail() {
    printf 'FAIL %4ss %s\n' "$SECONDS" "$1"
    failures=$((failures + 1))
}
check_bytes() {  # <what> <expected file> <actual file>
    if cmp -s "$2" "$3"; then
        ok "$1"
    else
        fail "$1"
        echo "  expected: $(od -An -tx1 "$2" | tr -d " \n")"
        echo "  actual:   $(od -An -tx1 "$3" | tr -d " \n")"
    fi
}

cleanup() {
    wine_stop
    desktop_stop
}
desktop_start || exit 1
trap cleanup EXIT
wine_use "$prefix"
drive=$WINEPREFIX/drive_c
mkdir -p "$drive/kazelo" "$drive/work"
cp "$build/kazelo.exe" "$root/data/taghelp.htm" "$drive/kazelo/"
cp "$build/tests/clipboard_tool.exe" "$drive/work/"
clipboard() { timeout 30 wine 'C:\work\clipboard_tool.exe' "$@"; }
# The first visible window whose title matches, within 60 s. Searched again and again rather than
# with `xdotool search --sync`, which gives up when a window vanishes in the middle of its walk
# (Wine makes and drops helper windows while a program starts).
find_window() {
    local i id
    for ((i = 0; i < 300; i++)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

acp=$(clipboard acp | tr -d '\r')
[[ $acp == 932 ]] && ok "Windows programs see code page 932" || fail "code page is '$acp', not 932"

# --- Notepad --------------------------------------------------------------------------------
# notepad_start <name> <x> <y> [<printf bytes>]: Notepad on C:\work\<name> (empty, or holding
# the bytes), placed and sized; sets NOTEPAD (its X window) and NOTEPAD_FILE.
notepad_start() {
    local name=$1
    NOTEPAD_FILE=$drive/work/$name
    # shellcheck disable=SC2059  # the bytes are a printf format by design
    printf -- "${4:-}" >"$NOTEPAD_FILE"
    (cd "$drive/work" && exec timeout 900 wine notepad "C:\\work\\$name" >/dev/null 2>&1) &
    NOTEPAD=$(find_window "^${name//./\\.} - メモ帳\$") ||
        { echo "Notepad shows no window for $name" >&2; return 1; }
    timeout 20 xdotool windowsize --sync "$NOTEPAD" 560 300 windowmove --sync "$NOTEPAD" "$2" "$3"
}
# Makes a Notepad the foreground window (the window manager says so).
activate() {
    timeout 20 xdotool windowactivate --sync "$1"
}
# Makes a Notepad the foreground window and waits for the Watcher to see it: in auto mode until
# Kazelo's status line names it; in fixed mode that look shows nowhere (watcher_cycles).
target() {  # <window>
    activate "$1"
    if [[ $(kazelo_text ApChengeBtn) == 固定 ]]; then
        watcher_cycles 4
    else
        wait_until 10 "Kazelo's status line naming '$(xdotool getwindowname "$1")'" \
            _status_names_notepad "$1" || echo "  (the status line reads '$(kazelo_status)')"
    fi
}
# Notepad is titled "(無題) - メモ帳" until its file is loaded; a Watcher that took it then keeps
# showing that title (it reads a title when the target changes).
_status_names_notepad() {  # <window>
    _status_shows_window "$1" ||
        [[ $(kazelo_status) == "(無題) - メモ帳" && $(xdotool getwindowname "$1") == *" - メモ帳" ]]
}
# Ctrl+S; returns once the file has been written (Notepad keeps the code page it opened with)
# and, given the expected bytes, holds them (the write may still be under way when the file's
# time changes); the caller compares.
notepad_save() {  # <window> <file> [<expected file>]
    local before
    before=$(stat -c %y "$2")
    activate "$1"
    xdotool key --clearmodifiers ctrl+s
    _desktop_wait 100 bash -c "[[ \"\$(stat -c %y '$2')\" != '$before' ]]" ||
        { fail "Notepad did not save $(basename "$2") within 10 s of Ctrl+S"; return 1; }
    [[ -z ${3:-} ]] || _desktop_wait 50 cmp -s "$3" "$2" || true
}
notepad_close() {  # <window>
    activate "$1"
    xdotool key --clearmodifiers alt+F4
    _desktop_wait 100 bash -c "! xwininfo -id $1" || { echo "Notepad did not close" >&2; return 1; }
}

# --- Kazelo ---------------------------------------------------------------------------------
# Started in its folder, as a double click in Explorer starts it; its settings file lies beside.
KAZELO_DIR=$drive/kazelo
kazelo_wine_start() {
    rm -f "$KAZELO_DIR/widget-map"
    # KAZELO_DEBUG: a line for each step of a delivery, so that its end can be waited for.
    (cd "$KAZELO_DIR" && KAZELO_WIDGET_MAP='C:\kazelo\widget-map' KAZELO_DEBUG=1 \
        exec timeout 900 wine kazelo.exe >>"$KAZELO_DIR/kazelo.log" 2>&1) &
    KAZELO_PID=$!
    KAZELO_WINDOW=$(find_window '^Kazelo - Ver 0\.31$') ||
        { echo "Kazelo shows no window: $(cat "$KAZELO_DIR/kazelo.log")" >&2; return 1; }
    wait_until 20 "a widget map with Kazelo's status line" _kazelo_map_has StatusBar1Panel ||
        return 1
    wait_until 10 "openbox's frame around Kazelo's window" _kazelo_framed || return 1
}
# Closes Kazelo as the user does (Alt+F4 to its window); it must end within 10 s, settings
# written. A Kazelo that hangs is ended here and counts as a failure.
kazelo_wine_close() {
    timeout 20 xdotool windowactivate --sync "$KAZELO_WINDOW" key --clearmodifiers alt+F4
    end_wait "$KAZELO_PID" 10 Kazelo "Alt+F4 ($1)"
    if (($? != 124)); then
        ok "Kazelo ends when closed ($1)"
    else
        fail "Kazelo ends when closed ($1)"
    fi
}
# A real click on a control; what it changes is waited for by the caller.
wine_click() {
    kazelo_click "$1" || fail "click on $1: not clicked"
}
# Kazelo's debug trace has a line for each step of a delivery: "paste: Idle -> ..." begins
# one; "-> Idle" ends it, "-> Reporting" shows its error box (which waits for the user).
deliveries_begun() {
    grep -c -- 'paste: Idle -> ' "$KAZELO_DIR/kazelo.log"
}
_deliveries_over() {  # <begun before> <count>
    (($(deliveries_begun) >= $1 + $2)) &&
        grep -- 'paste: ' "$KAZELO_DIR/kazelo.log" | tail -n1 | grep -qE -- '-> (Idle|Reporting) '
}
# One insertion: the target in front, then a real click on the button; returns once the
# delivery has ended (it waits for the target's focus and for Notepad to read the clipboard,
# which takes a moment under Wine).
paste() {  # <target window> <button>
    local before
    target "$1"
    before=$(deliveries_begun)
    # Off the button first: `xdotool mousemove --sync` onto the place where the pointer already
    # is waits for a motion that never comes.
    xdotool mousemove 1000 740
    wine_click "$2"
    wait_until 20 "the end of the delivery of $2" _deliveries_over "$before" 1 ||
        fail "the delivery of $2 did not end within 20 s"
}
wine_page() {
    kazelo_page "$1" ${2:+"$2"} || fail "page $1${2:+.$2}: not shown"
}

expected=$DESKTOP_DIR/expected
actual=$DESKTOP_DIR/actual
: >"$expected"
append() { printf "$@" >>"$expected"; }

notepad_start page.html 0 20 || exit 1
first=$NOTEPAD
first_file=$NOTEPAD_FILE
printf '[POSITION]\r\nleft=600\r\ntop=40\r\n' >"$KAZELO_DIR/kazelo.ini"
kazelo_wine_start || exit 1

# The shared click scenario (clicks.table) into the first Notepad. After a pictogram and a tag,
# the clipboard holds CF_TEXT with the exact CP932 bytes (a tag's CR LF included) and
# CF_UNICODETEXT with the same text (the pictogram as its private-use character).
last_button=""
clicks_paste() {
    paste "$first" "$1"
    append "$2"
    last_button=$1
}
clicks_click() { wine_click "$1"; }
clicks_page() { wine_page "$1" "$2"; }
clicks_first() { fail "no keyboard choice in a box under Wine: $1"; }
clicks_clipboard() {  # <pasted bytes> <Unicode text>
    clipboard text >"$actual"
    check_bytes "clipboard after $last_button: CF_TEXT holds the pasted CP932 bytes" \
        <(printf "$1") "$actual"
    clipboard unicode >"$actual"
    check_bytes "clipboard after $last_button: CF_UNICODETEXT holds the same text" \
        <(printf "$2") "$actual"
}
clicks_play windows || exit 1

# Quick clicks: each is one insertion, in order, none lost.
wine_page 0 0
wine_click RButtonMtab1a
target "$first"
before=$(deliveries_begun)
for button in BitBtn1 BitBtn2 BitBtn3 BitBtn4 BitBtn5 BitBtn6; do
    wine_click "$button"
done
wait_until 30 "the end of six deliveries" _deliveries_over "$before" 6 ||
    fail "$(($(deliveries_begun) - before)) of 6 deliveries begun, the last not ended, within 30 s"
append '\xf8\x9f\xf8\xa0\xf8\xa1\xf8\xa2\xf8\xa3\xf8\xa4'
wine_click RButtonMtab1b

notepad_save "$first" "$first_file" "$expected"
check_bytes "Notepad's file holds the clicks' CP932 bytes" "$expected" "$first_file"

# --- Fixed mode -----------------------------------------------------------------------------
# With the target fixed, another Notepad in front does not receive the text; once the fixed
# Notepad is closed, Kazelo falls back to auto mode and follows the foreground again.
notepad_start other.txt 0 400 || exit 1
second=$NOTEPAD
second_file=$NOTEPAD_FILE
target "$first"
kazelo_mode_click || fail "fixed mode not set"
paste "$second" BitBtn2
append '&#63648;'
notepad_save "$first" "$first_file" "$expected"
check_bytes "fixed mode pastes into the fixed Notepad" "$expected" "$first_file"
notepad_close "$first" || fail "the fixed Notepad closes"
wait_until 10 "the mode button back on auto after the fixed Notepad closed" \
    eval '[[ $(kazelo_text ApChengeBtn) == 自動 ]]' || fail "no fallback to auto mode"
: >"$expected"
paste "$second" BitBtn2
append '&#63648;'
notepad_save "$second" "$second_file" "$expected"
check_bytes "fixed mode falls back to auto when its Notepad closes" "$expected" "$second_file"

# --- Settings -------------------------------------------------------------------------------
# Written beside kazelo.exe at exit in the Windows profile format (CR LF); the numeric form
# and the plain tag form come back after a restart.
kazelo_wine_close "after fixed mode"
ini=$KAZELO_DIR/kazelo.ini
if grep -q $'^s-jis=0\r$' "$ini" && grep -q $'^\\[TAGDOC\\]\r$' "$ini" &&
    grep -q $'^t1=0\r$' "$ini"; then
    ok "settings written beside kazelo.exe with CR LF"
else
    fail "settings written beside kazelo.exe: $(od -c "$ini" | head -20)"
fi
kazelo_wine_start || exit 1
wine_page 0 0
paste "$second" BitBtn3
append '&#63649;'
wine_page 2 0
paste "$second" BitBtn169
append '<!--  -->\r\n'
notepad_save "$second" "$second_file" "$expected"
check_bytes "settings survive a restart" "$expected" "$second_file"

# --- The clipboard error ----------------------------------------------------------------------
# Another program holds the clipboard open: the click shows the error box, nothing is pasted;
# once the clipboard is free again, clicks paste as before.
wine_page 0 0
ready=$drive/work/holding
rm -f "$ready"
clipboard hold 6000 'C:\work\holding' &
holder=$!
_desktop_wait 100 test -e "$ready" || fail "the helper holds the clipboard"
paste "$second" BitBtn3
box=$(find_window '^Kazelo$')
if [[ -n $box ]]; then ok "the clipboard error box shows"; else fail "the clipboard error box shows"; fi
end_wait "$holder" 30 "the clipboard helper" "its hold of 6 s"
if [[ -n $box ]]; then
    timeout 20 xdotool windowactivate --sync "$box" key --clearmodifiers Return
    _desktop_wait 50 bash -c "! xdotool search --onlyvisible --name '^Kazelo\$'" ||
        fail "the error box closes"
fi
notepad_save "$second" "$second_file" "$expected"
check_bytes "nothing is pasted while the clipboard is held" "$expected" "$second_file"
paste "$second" BitBtn3
append '&#63649;'
notepad_save "$second" "$second_file" "$expected"
check_bytes "clicks paste again once the clipboard is free" "$expected" "$second_file"

# --- The emoji form -------------------------------------------------------------------------
# Chosen in a pictogram's context menu; into a Notepad that opened a UTF-8 file (its byte order
# mark says so), which it saves in UTF-8 again. Five pictograms: two standard emoji, a keycap,
# one beyond the BMP (a surrogate pair in UTF-16), one without a standard emoji (numeric form).
# The clipboard holds the text as CF_UNICODETEXT; Kazelo offers no Shift-JIS bytes for it.
notepad_start emoji.txt 0 20 '\xef\xbb\xbf' || exit 1
emoji=$NOTEPAD
emoji_file=$NOTEPAD_FILE
: >"$expected"
append '\xef\xbb\xbf'
wine_page 0 0
activate "$emoji"
xdotool mousemove 1000 740
kazelo_click BitBtn1 3 && kazelo_popup_wait shown && xdotool key Down Return &&
    kazelo_popup_wait gone || fail "the emoji form not chosen in the context menu"
paste "$emoji" BitBtn1
append '\xe2\x98\x80\xef\xb8\x8f'
paste "$emoji" BitBtn4
append '\xe2\x9b\x84'
wine_page 0 1
paste "$emoji" BitBtn125
append '1\xef\xb8\x8f\xe2\x83\xa3'
clipboard unicode >"$actual"
check_bytes "clipboard after the keycap: CF_UNICODETEXT holds it" \
    <(printf '1\xef\xb8\x8f\xe2\x83\xa3') "$actual"
paste "$emoji" BitBtn139
append '\xf0\x9f\x98\x83'
paste "$emoji" BitBtn108
append '&#63861;'
notepad_save "$emoji" "$emoji_file" "$expected"
check_bytes "emoji form: Notepad's UTF-8 file holds the emoji byte for byte" "$expected" \
    "$emoji_file"
wine_page 0 0

# Closed right after a click: the delivery ends first, and Kazelo still ends.
target "$second"
before=$(deliveries_begun)
xdotool mousemove 1000 740
kazelo_click BitBtn4 || fail "click on BitBtn4: not clicked"
# The close comes once the delivery has begun (its first step is in the trace).
wait_until 10 "the start of the delivery of BitBtn4" eval '(($(deliveries_begun) > before))' ||
    fail "the delivery of BitBtn4 did not begin within 10 s"
kazelo_wine_close "right after a click"

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
