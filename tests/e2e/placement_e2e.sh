#!/usr/bin/env bash
# Where Kazelo's window first stands on a real X display: centred on the work area when no place
# is saved (also when the machine is busy while the window manager frames it) or when the saved
# place is out of reach, and a reachable saved place kept from run to run without drift.
# Usage: placement_e2e.sh <kazelo executable> [--no-wm]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$root/scripts/e2e/desktop.sh"
source "$here/app_lib.sh"

failures=0
check() {  # <what> <expected> <actual>
    if [[ "$2" == "$3" ]]; then
        echo "ok   $1: $3"
    else
        echo "FAIL $1: expected $2, got $3"
        failures=$((failures + 1))
    fi
}

desktop_start "${2:-}" || exit 1
work="$DESKTOP_DIR/place"

# The outer window's place: the client area's less the frame the window manager drew.
frame_place() {
    local x y extents left top
    read -r x y <<<"$(_kazelo_origin)"
    extents=$(xprop -id "$KAZELO_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    left=${extents%%,*}
    top=$(echo "$extents" | cut -d, -f3)
    echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}
saved_place() {
    tr -d '\r' <"$1/kazelo.ini" | awk -F= 'tolower($1) == "left" {l=$2} tolower($1) == "top" {t=$2} END {print l, t}'
}

# The work area (the whole screen without a window manager) and the centre of a 205 x 460 window.
read -r wx wy ww wh <<<"$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ',' | awk '{print $1, $2, $3, $4}')"
[[ -n ${ww:-} ]] || read -r wx wy ww wh <<<"0 0 1024 768"
centre="$((wx + (ww - 205) / 2)) $((wy + (wh - 460) / 2))"

# Waits until the window stands still: framed (with a window manager) and at one place for a
# second. The window manager frames the window some time after it shows (later on a busy
# machine), and Kazelo then puts it back at its place. Bounded: 20 s.
wait_settled() {
    local last="" now same=0 i
    for ((i = 0; i < 80; i++)); do
        now=$(frame_place)
        if [[ $DESKTOP_WM != none ]] && ! xprop -id "$KAZELO_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            now=""
        fi
        if [[ -n $now && $now == "$last" ]]; then same=$((same + 1)); else same=0; fi
        last=$now
        ((same >= 4)) && return 0
        sleep 0.25
    done
    echo "the window did not settle within 20 s (last place: ${last:-unframed})"
}

run=0
start_in() {  # <settings text or ""> -> starts Kazelo in a fresh folder
    run=$((run + 1))
    dir="$work/$run"
    mkdir -p "$dir"
    [[ -z $1 ]] || printf '%b' "$1" >"$dir/kazelo.ini"
    kazelo_start "$exe" "$dir" || exit 1
    wait_settled
}

# No saved place, three times, with two busy loops competing for the processors: the frame may
# come late, and the window must still stand centred, frame included.
busy=()
for i in 1 2; do
    timeout 60 sh -c 'while :; do :; done' &
    busy+=($!)
done
for i in 1 2 3; do
    start_in ""
    check "no saved place, start $i" "$centre" "$(frame_place)"
    if [[ $DESKTOP_WM == none ]]; then kill "$KAZELO_PID"; wait "$KAZELO_PID" 2>/dev/null; else kazelo_close; fi
done
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null

# Saved places out of reach: centred, and (with a window manager to close it) written back so.
for place in "-5000 -5000" "100 -430"; do
    read -r l t <<<"$place"
    start_in "[POSITION]\r\nleft=$l\r\ntop=$t\r\n"
    check "saved place $l,$t" "$centre" "$(frame_place)"
    if [[ $DESKTOP_WM == none ]]; then
        kill "$KAZELO_PID"
        wait "$KAZELO_PID" 2>/dev/null
    else
        kazelo_close
        check "saved place $l,$t written back" "$centre" "$(saved_place "$dir")"
    fi
done

# A reachable place stays, run after run.
if [[ $DESKTOP_WM != none ]]; then
    start_in "[POSITION]\r\nleft=700\r\ntop=40\r\n"
    for i in 1 2; do
        check "saved place 700,40, run $i" "700 40" "$(frame_place)"
        kazelo_close
        check "saved place 700,40 written back, run $i" "700 40" "$(saved_place "$dir")"
        kazelo_start "$exe" "$dir" || exit 1
        wait_settled
    done
    kazelo_close
fi

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
