#!/usr/bin/env bash
# Where Kazelo's window first stands on a real X display: centred on the work area when no place
# is saved (also when the machine is busy while the window manager frames it) or when the saved
# place is out of reach, and a reachable saved place kept from run to run without drift.
# Usage: placement_e2e.sh <kazelo executable> [--no-wm]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$here/lib/x11_kazelo.sh"

x11_start "${2:-}" || e2e_abort "the desktop did not start"
work="$X11_DIR/place"

# The outer window's place: the client area's less the frame the window manager drew.
frame_place() {
    local x y extents left top
    read -r x y <<<"$(x11_kazelo_origin)"
    extents=$(xprop -id "$KAZELO_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    left=${extents%%,*}
    top=$(echo "$extents" | cut -d, -f3)
    echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}
# Whether the window stands at <x y>, framed (with a window manager).
at_place() {
    [[ $(frame_place) == "$1" ]] && { [[ $X11_WM == none ]] || x11_kazelo_framed; }
}
# The window must come to <x y> within 10 s (the window manager frames it some time after it
# shows, later on a busy machine, and Kazelo then moves it back into place).
check_place() {  # <what> <x y>
    try_for 10 at_place "$2"
    check_eq "$1 (within 10 s)" "$2" "$(frame_place)"
}
# Ends Kazelo: closed as the user does with a window manager, else by SIGTERM.
end_kazelo() {
    if [[ $X11_WM == none ]]; then
        kill "$KAZELO_PID"
        x11_kazelo_end_wait SIGTERM
    else
        x11_kazelo_close
    fi
}
saved_place() {
    tr -d '\r' <"$1/kazelo.ini" | awk -F= 'tolower($1) == "left" {l=$2} tolower($1) == "top" {t=$2} END {print l, t}'
}

# The work area (the whole screen without a window manager) and the centre of a 205 x 460 window.
read -r wx wy ww wh <<<"$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ',' | awk '{print $1, $2, $3, $4}')"
[[ -n ${ww:-} ]] || read -r wx wy ww wh <<<"0 0 1024 768"
centre="$((wx + (ww - 205) / 2)) $((wy + (wh - 460) / 2))"

run=0
start_in() {  # <settings text or ""> -> starts Kazelo in a fresh folder
    run=$((run + 1))
    dir="$work/$run"
    mkdir -p "$dir"
    [[ -z $1 ]] || printf '%b' "$1" >"$dir/kazelo.ini"
    x11_kazelo_start "$exe" "$dir" || e2e_abort "Kazelo did not start"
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
    check_place "no saved place, start $i" "$centre"
    end_kazelo
    [[ $X11_WM == none ]] || check_eq "no saved place, start $i, written back" "$centre" "$(saved_place "$dir")"
done
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null

# Saved places out of reach: centred, and (with a window manager to close it) written back so.
for place in "-5000 -5000" "100 -430"; do
    read -r l t <<<"$place"
    start_in "[POSITION]\r\nleft=$l\r\ntop=$t\r\n"
    check_place "saved place $l,$t" "$centre"
    end_kazelo
    [[ $X11_WM == none ]] || check_eq "saved place $l,$t written back" "$centre" "$(saved_place "$dir")"
done

# A reachable place stays, run after run.
if [[ $X11_WM != none ]]; then
    start_in "[POSITION]\r\nleft=700\r\ntop=40\r\n"
    for i in 1 2; do
        check_place "saved place 700,40, run $i" "700 40"
        x11_kazelo_close
        check_eq "saved place 700,40 written back, run $i" "700 40" "$(saved_place "$dir")"
        x11_kazelo_start "$exe" "$dir" || e2e_abort "Kazelo did not start again"
    done
    x11_kazelo_close
fi

e2e_finish
