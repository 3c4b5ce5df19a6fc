#!/usr/bin/env bash
# End to end on sway: terminals running `cat > file` as the targets of Kazelo on Qt's wayland
# platform: foot, a native Wayland terminal (Ctrl+Shift+V), and xterm through XWayland
# (Shift+Insert, which pastes the primary selection: Kazelo sets it through the compositor).
# The status line names the keys; each file must hold each click's text as a UTF-8 terminal
# types it (a pictogram as U+E63E, LF line ends). Usage: terminal_e2e.sh <kazelo> <kazelo_wl_pointer>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wayland_kazelo.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")

wl_start sway-xwayland || e2e_abort "the session did not start"
wl_pointer_start "$pointer" || e2e_abort "the test pointer did not start"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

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
try_for 30 wl_title_has "$foot" kazelo-foot ||
    e2e_abort "foot shows no window: $(cat "$WL_DIR/foot.log")"
try_for 30 wl_title_has "$xterm" kazelo-xterm ||
    e2e_abort "xterm shows no window: $(cat "$WL_DIR/xterm.log")"
wl_kazelo_start "$exe" || e2e_abort "Kazelo did not start"

status_is() { [[ $(kazelo_status) == "$1" ]]; }
send() {  # <terminal pid> <name> <keys> <button> <printf CP932 bytes>
    local pid=$1 name=$2 out=$WL_DIR/$2.txt expected=$WL_DIR/$2.expected
    wl_target "$pid"
    try_for 5 status_is "kazelo-$name ($3)" || fail "the status line is '$(kazelo_status)'"
    wl_kazelo_paste "$4" "$pid"
    printf -- "$5" | iconv -f CP932 -t UTF-8 | sed -z 's/\r\n/\n/g' >>"$expected"
    try_for 10 cmp -s "$expected" "$out"
    check_bytes "$name: $4" "$expected" "$out"
}

for term in "$foot foot Ctrl+Shift+V" "$xterm xterm Shift+Insert"; do
    read -r pid name keys <<<"$term"
    wl_kazelo_page 0 0
    send "$pid" "$name" "$keys" BitBtn1 '\xf8\x9f'
    wl_kazelo_page 1 0
    send "$pid" "$name" "$keys" SpeedButton28 '\x81\x5c'
    wl_kazelo_page 2 0
    send "$pid" "$name" "$keys" BitBtn169 '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'
done

((E2E_FAILED == 0)) || sed 's/^/  kazelo: /' "$KAZELO_LOG" | tail -20
e2e_finish
