#!/usr/bin/env bash
# Time Kazelo takes to end once its window is closed (Alt+F4 on a virtual X display with
# openbox), with a normal settings file and with one grown to 50 MB by foreign content, and
# how long the window stays on screen meanwhile (it is hidden first, the settings written after).
# Usage: bench/exit.sh [kazelo executable]      BENCH_RUNS (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
runs=${BENCH_RUNS:-5}
source "$root/tests/e2e/lib/x11.sh"
source "$root/tests/e2e/lib/x11_kazelo.sh"

x11_start
work="$X11_DIR/bench"
mkdir -p "$work"
now_ms() { date +%s%3N; }

normal=$'[POSITION]\r\nleft=300\r\ntop=40\r\nheight=460\r\n'
# Foreign lines Kazelo must keep: 50 MB of a section of its own, after Kazelo's keys.
make_big() {
    printf '%s[NOTES]\r\n' "$normal" >"$1"
    { yes 'note=the quick brown fox jumps over the lazy dog 0123456789' || true; } |
        head -c $((50 * 1024 * 1024)) | sed 's/$/\r/' >>"$1"
}

# Prints "ms-until-the-window-is-gone ms-until-the-process-ended" for one close.
close_timed() {
    local t0 gone=""
    t0=$(now_ms)
    xdotool windowactivate --sync "$KAZELO_WINDOW" key --clearmodifiers alt+F4
    while kill -0 "$KAZELO_PID" 2>/dev/null; do
        if [[ -z $gone ]] && ! xdotool search --onlyvisible --pid "$KAZELO_PID" >/dev/null 2>&1; then
            gone=$(($(now_ms) - t0))
        fi
        sleep 0.02
    done
    local ended=$(($(now_ms) - t0))
    wait "$KAZELO_PID" 2>/dev/null || true
    echo "${gone:-$ended} $ended"
}

printf '%-22s %12s %14s %12s\n' "settings file" "size, bytes" "window gone,ms" "ended, ms"
for kind in normal 50MB; do
    dir="$work/$kind"
    mkdir -p "$dir"
    if [[ $kind == normal ]]; then printf '%s' "$normal" >"$dir/kazelo.ini"; else make_big "$dir/kazelo.ini"; fi
    gone_total=0
    ended_total=0
    for ((i = 0; i < runs; i++)); do
        x11_kazelo_start "$exe" "$dir" >/dev/null
        read -r gone ended <<<"$(close_timed)"
        gone_total=$((gone_total + gone))
        ended_total=$((ended_total + ended))
    done
    printf '%-22s %12s %14s %12s\n' "$kind" "$(stat -c %s "$dir/kazelo.ini")" \
        "$((gone_total / runs))" "$((ended_total / runs))"
done
echo "(means of $runs closes)"
