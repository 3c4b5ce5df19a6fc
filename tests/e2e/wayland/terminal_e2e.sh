#!/usr/bin/env bash
# End to end: terminals running `cat > file` as the targets of Kazelo on Qt's wayland platform.
# On sway: foot, a native Wayland terminal (Ctrl+Shift+V), and xterm through XWayland
# (Shift+Insert, which pastes the primary selection: Kazelo sets it through the compositor);
# sway names no window's process, so the built-in table chooses. On KWin, which names each
# window's process: sakura (in no table) and LXTerminal natively, both known by the
# pseudo-terminal their process holds (Ctrl+Shift+V).
# The status line names the keys, its hint how they were chosen; each file must hold each click's
# text as a UTF-8 terminal types it (a pictogram as U+E63E, LF line ends).
# Usage: terminal_e2e.sh <kazelo> <kazelo_wl_pointer> [sway | kwin]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wayland_kazelo.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=${3:-sway}
# On KWin the test pointer is granted its protocols by a desktop entry, as Kazelo is.
export WL_TRUSTED_EXE=$pointer

if [[ $compositor == kwin ]]; then
    wl_start kwin || e2e_abort "the session did not start"
else
    wl_start sway-xwayland || e2e_abort "the session did not start"
fi
wl_pointer_start "$pointer" || e2e_abort "the test pointer did not start"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# Not line by line: each click's bytes reach cat (and the file) as they come.
catting() { echo "stty -icanon -echo; exec cat >'$1'"; }
declare -A PID
# The terminal <name> running cat into $WL_DIR/<name>.txt, its window titled kazelo-<name>.
start_terminal() {  # <name>
    local name=$1 file=$WL_DIR/$1.txt run=$WL_DIR/$1.sh
    : >"$file"
    # The VTE terminals take their title from the program inside (OSC 2).
    printf '#!/bin/sh\nprintf "\\033]2;kazelo-%s\\007"\n%s\n' "$name" "$(catting "$file")" >"$run"
    chmod 755 "$run"
    case $name in
        foot) exec foot -T kazelo-foot sh -c "$(catting "$file")" ;;
        xterm) exec xterm -T kazelo-xterm -e sh -c "$(catting "$file")" ;;
        sakura) GDK_BACKEND=wayland exec sakura -x "$run" ;;
        lxterminal) GDK_BACKEND=wayland exec lxterminal --no-remote -e "$run" ;;
    esac >"$WL_DIR/$name.log" 2>&1 &  # each branch becomes the terminal: $! is its process
    PID[$name]=$!
    wl_own "${PID[$name]}"
}
# Each terminal with its keys and how they are chosen. foot ends with a division by zero on
# KWin's virtual output; two VTE terminals stand in there (sakura in no table).
if [[ $compositor == kwin ]]; then
    terminals=("sakura Ctrl+Shift+V 端末" "lxterminal Ctrl+Shift+V 端末")
else
    terminals=("foot Ctrl+Shift+V 組み込みの表" "xterm Shift+Insert 組み込みの表")
fi
for term in "${terminals[@]}"; do
    read -r name _ <<<"$term"
    start_terminal "$name"
done
for term in "${terminals[@]}"; do
    read -r name _ <<<"$term"
    try_for 30 wl_title_has "${PID[$name]}" "kazelo-$name" ||
        e2e_abort "$name shows no window: $(cat "$WL_DIR/$name.log")"
done
wl_kazelo_start "$exe" || e2e_abort "Kazelo did not start"

status_is() { [[ $(kazelo_status) == "$1" ]]; }
send() {  # <terminal pid> <name> <keys> <how> <button> <printf CP932 bytes>
    local pid=$1 name=$2 keys=$3 how=$4 button=$5 bytes=$6
    local out=$WL_DIR/$name.txt expected=$WL_DIR/$name.expected
    wl_target "$pid"
    try_for 5 status_is "kazelo-$name ($keys)" || fail "the status line is '$(kazelo_status)'"
    [[ $button != BitBtn1 ]] ||
        check_eq "$name: the status line's hint" "貼り付けキー $keys: $how" "$(kazelo_status_hint)"
    wl_kazelo_paste "$button" "$pid"
    printf -- "$bytes" | iconv -f CP932 -t UTF-8 | sed -z 's/\r\n/\n/g' >>"$expected"
    try_for 10 cmp -s "$expected" "$out"
    check_bytes "$name: $button" "$expected" "$out"
}

for term in "${terminals[@]}"; do
    read -r name keys how <<<"$term"
    pid=${PID[$name]}
    wl_kazelo_page 0 0
    send "$pid" "$name" "$keys" "$how" BitBtn1 '\xf8\x9f'
    wl_kazelo_page 1 0
    send "$pid" "$name" "$keys" "$how" SpeedButton28 '\x81\x5c'
    wl_kazelo_page 2 0
    send "$pid" "$name" "$keys" "$how" BitBtn169 '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'
done

((E2E_FAILED == 0)) || sed 's/^/  kazelo: /' "$KAZELO_LOG" | tail -20
e2e_finish
