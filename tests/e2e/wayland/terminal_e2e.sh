#!/usr/bin/env bash
# End to end on sway: foot, a native Wayland terminal, running `cat > file`, as the target of
# Kazelo on Qt's wayland platform. foot pastes with Ctrl+Shift+V, which the status line names;
# the file must hold each click's text as a UTF-8 terminal types it (a pictogram as U+E63E,
# LF line ends). Usage: terminal_e2e.sh <kazelo> <kazelo_wl_pointer>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wl_session.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=sway
source "$here/wl_windows.sh"

wl_start sway || exit 1
wl_pointer_start "$pointer" || exit 1
export LANG=C.UTF-8 LC_ALL=C.UTF-8
out=$WL_DIR/out.txt
expected=$WL_DIR/expected
: >"$out"
: >"$expected"
failures=0

# Not line by line: each click's bytes reach cat (and the file) as they come.
foot -T kazelo-term sh -c "stty -icanon -echo; exec cat >'$out'" >"$WL_DIR/foot.log" 2>&1 &
term=$!
wl_own "$term"
wl_wait 300 title_has "$term" kazelo-term || { echo "FAIL foot shows no window: $(cat "$WL_DIR/foot.log")"; exit 1; }
kazelo_open || exit 1

status() { python3 -c 'import sys; print(bytes.fromhex(sys.argv[1]).decode())' \
    "$(awk '$1 == "#text" && $2 == "StatusBar1Panel" {print $3}' "$KAZELO_MAP")"; }
status_names_foot() { [[ $(status) == "kazelo-term (Ctrl+Shift+V)" ]]; }
landed() { cmp -s "$expected" "$out"; }
send() {  # <button> <printf CP932 bytes>
    use_editor "$term"
    wl_wait 50 status_names_foot ||
        { echo "FAIL the status line is '$(status)'"; failures=$((failures + 1)); }
    paste "$1" "$term"
    printf -- "$2" | iconv -f CP932 -t UTF-8 | sed -z 's/\r\n/\n/g' >>"$expected"
    if wl_wait 100 landed; then echo "ok   $1"; else
        echo "FAIL $1: expected $(od -An -tx1 "$expected" | tr -d ' \n')"
        echo "          got $(od -An -tx1 "$out" | tr -d ' \n')"
        failures=$((failures + 1))
    fi
}

send BitBtn1 '\xf8\x9f'
click RButtonMtab1b
send BitBtn1 '&#63647;'
page 1 0
send SpeedButton28 '\x81\x5c'
page 2 0
send BitBtn169 '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'

((failures == 0)) || sed 's/^/  kazelo: /' "$WL_DIR/kazelo/kazelo.log" | tail -20
echo "$failures failure(s)"
[[ $failures -eq 0 ]]
