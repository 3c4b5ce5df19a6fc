#!/usr/bin/env bash
# End to end on Windows, as far as Wine shows it: the search window opened by Ctrl+Alt+K
# (RegisterHotKey) with Wine's Notepad in front, the keys real ones sent to the X server. The
# programs run in a virtual desktop of Wine's own (on a virtual X display with openbox): there
# Wine moves the keyboard focus as Windows does. Outside it, Wine 8 leaves the keyboard to the
# window manager, which keeps it on Notepad when the search window comes to the front (Wine's
# foreground), and the keys typed then reach neither window. "hare" and Enter insert 晴れ: Notepad's file (saved in the ANSI
# code page, 932) must hold exactly its two bytes F8 9F; Esc inserts nothing and gives Notepad
# the keyboard back; the entry is the first of the recent ones in the settings file.
# Usage: search_e2e.sh <Windows build folder> <Wine prefix made by wine_prefix.sh>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(realpath "$1")
prefix=$(realpath "$2")
source "$root/tests/e2e/lib/wine.sh"
# Each result with the seconds since the start.
E2E_TIMES=1

[[ -f $build/kazelo.exe ]] || e2e_abort "no $build/kazelo.exe: run scripts/build-windows.sh first"

x11_start || e2e_abort "the desktop did not start"
wine_use "$prefix"
WINE_DESKTOP=kazelo,1000x740
e2e_on_exit wine_stop
KAZELO_DIR=$WINE_DRIVE/kazelo
mkdir -p "$KAZELO_DIR" "$WINE_DRIVE/work"
cp "$build/kazelo.exe" "$KAZELO_DIR/"
expected=$X11_DIR/expected

wine_notepad_start search.txt 0 20 || e2e_abort "Notepad did not start"
notepad=$NOTEPAD
notepad_file=$NOTEPAD_FILE
# Right of Notepad, which Wine's desktop places at its top left.
printf '[POSITION]\r\nleft=740\r\ntop=40\r\n' >"$KAZELO_DIR/kazelo.ini"
wine_kazelo_start || e2e_abort "Kazelo did not start"
! grep -q 'Ctrl+Alt+K' "$KAZELO_LOG" || fail "Kazelo could not hold Ctrl+Alt+K: $(cat "$KAZELO_LOG")"

# Notepad in front (the Watcher took it) and holding the keyboard, then Ctrl+Alt+K.
open_with_key() {
    wine_target "$notepad"
    wait_for 10 "Notepad holding the keyboard" x11_focus_is "$notepad" || return 1
    xdotool key ctrl+alt+k
    x11_search_wait_typing "Ctrl+Alt+K in Notepad"
}

# --- Ctrl+Alt+K, "hare", Enter ------------------------------------------------------------
if open_with_key; then
    before=$(kazelo_deliveries_begun)
    xdotool type --delay 30 hare
    xdotool key Return
    wait_for 20 "the end of the delivery after Enter" kazelo_deliveries_over "$before" 1
    x11_search_wait_gone "Enter"
fi
printf '\xf8\x9f' >"$expected"
wine_notepad_save "$notepad" "$notepad_file" "$expected"
check_bytes "Ctrl+Alt+K, hare, Enter: Notepad's file holds 晴れ's CP932 bytes" "$expected" \
    "$notepad_file"

# --- Esc: nothing inserted, Notepad has the keyboard again --------------------------------
if open_with_key; then
    before=$(kazelo_deliveries_begun)
    xdotool type --delay 30 kumori
    xdotool key Escape
    x11_search_wait_gone "Esc"
    wait_for 10 "Notepad holding the keyboard after Esc" x11_focus_is "$notepad" &&
        ok "Esc gives the keyboard back to Notepad"
    # A key typed now goes where the focus is: into Notepad, after 晴れ.
    xdotool type x
    check_eq "deliveries begun by Esc" 0 $(($(kazelo_deliveries_begun) - before))
fi
printf 'x' >>"$expected"
wine_notepad_save "$notepad" "$notepad_file" "$expected"
check_bytes "Esc inserts nothing; a key typed after it reaches Notepad" "$expected" \
    "$notepad_file"

# --- The recent entry, written at exit ----------------------------------------------------
wine_kazelo_close "after the search"
check "the settings file's [SEARCH] section names 晴れ first" \
    grep -q $'^recent1=pictogram F89F\r$' "$KAZELO_DIR/kazelo.ini"

e2e_finish
