#!/usr/bin/env bash
# End to end on sway: terminals running `cat > file` as the targets of Kazelo on Qt's wayland
# platform: foot, a native Wayland terminal (Ctrl+Shift+V), and xterm through XWayland
# (Shift+Insert, which pastes the primary selection: Kazelo sets it through the compositor).
# The status line names the keys; each file must hold each click's text as a UTF-8 terminal
# types it (a pictogram as U+E63E, LF line ends). Usage: terminal_e2e.sh <kazelo> <kazelo_wl_pointer>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wl_session.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=sway
source "$here/wl_windows.sh"

wl_start sway-xwayland || exit 1
wl_pointer_start "$pointer" || exit 1
export LANG=C.UTF-8 LC_ALL=C.UTF-8
failures=0

# Not line by line: each click's bytes reach cat (and the file) as they come.
catting() { echo "stty -icanon -echo; exec cat >'$1'"; }
: >"$WL_DIR/foot.txt"
: >"$WL_DIR/xterm.txt"
foot -T kazelo-foot sh -c "$(catting "$WL_DIR/foot.txt")" >"$WL_DIR/foot.log" 2>&1 &
foot=$!
wl_own "$foot"
xterm -T kazelo-xterm -e sh -c "$(catting "$WL_DIR/xterm.txt")" >"$WL_DIR/xterm.log" 2>&1 &
xterm=$!
wl_own "$xterm"
wl_wait 300 title_has "$foot" kazelo-foot || { echo "FAIL foot shows no window: $(cat "$WL_DIR/foot.log")"; exit 1; }
wl_wait 300 title_has "$xterm" kazelo-xterm || { echo "FAIL xterm shows no window: $(cat "$WL_DIR/xterm.log")"; exit 1; }
kazelo_open || exit 1

status() { python3 -c 'import sys; print(bytes.fromhex(sys.argv[1]).decode())' \
    "$(awk '$1 == "#text" && $2 == "StatusBar1Panel" {print $3}' "$KAZELO_MAP")"; }
status_is() { [[ $(status) == "$1" ]]; }
send() {  # <terminal pid> <name> <keys> <button> <printf CP932 bytes>
    local pid=$1 name=$2 out=$WL_DIR/$2.txt expected=$WL_DIR/$2.expected
    use_editor "$pid"
    wl_wait 50 status_is "kazelo-$name ($3)" ||
        { echo "FAIL the status line is '$(status)'"; failures=$((failures + 1)); }
    paste "$4" "$pid"
    printf -- "$5" | iconv -f CP932 -t UTF-8 | sed -z 's/\r\n/\n/g' >>"$expected"
    if wl_wait 100 cmp -s "$expected" "$out"; then echo "ok   $name: $4"; else
        echo "FAIL $name: $4: expected $(od -An -tx1 "$expected" | tr -d ' \n')"
        echo "          got $(od -An -tx1 "$out" | tr -d ' \n')"
        failures=$((failures + 1))
    fi
}

for term in "$foot foot Ctrl+Shift+V" "$xterm xterm Shift+Insert"; do
    read -r pid name keys <<<"$term"
    page 0 0
    send "$pid" "$name" "$keys" BitBtn1 '\xf8\x9f'
    page 1 0
    send "$pid" "$name" "$keys" SpeedButton28 '\x81\x5c'
    page 2 0
    send "$pid" "$name" "$keys" BitBtn169 '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'
done

((failures == 0)) || sed 's/^/  kazelo: /' "$WL_DIR/kazelo/kazelo.log" | tail -20
echo "$failures failure(s)"
[[ $failures -eq 0 ]]
