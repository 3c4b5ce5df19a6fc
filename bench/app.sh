#!/usr/bin/env bash
# Kazelo's running costs beside a minimal Qt window of one button, on a virtual X display
# (Xvfb + openbox): time from start to a visible window, resident memory after start, CPU used
# while idle, and (Kazelo only) the time from a click to the text in FeatherPad.
# Usage: bench/app.sh [kazelo executable]     BENCH_IDLE_SECONDS (default 60), BENCH_RUNS (5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
idle_seconds=${BENCH_IDLE_SECONDS:-60}
runs=${BENCH_RUNS:-5}
source "$root/scripts/e2e/desktop.sh"
source "$root/tests/e2e/app_lib.sh"

desktop_start
work="$DESKTOP_DIR/bench"
mkdir -p "$work"
baseline="$work/baseline-program"
g++ -O2 -std=c++20 -fPIC "$root/bench/app_baseline.cpp" -o "$baseline" \
    $(pkg-config --cflags --libs Qt6Widgets)

now_ms() { date +%s%3N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# Start <program> in <folder> and print "milliseconds-to-visible pid".
start_timed() {
    local program=$1 folder=$2 t0 pid
    mkdir -p "$folder"
    cp "$program" "$folder/prog"
    t0=$(now_ms)
    (cd "$folder" && QT_QPA_PLATFORM=xcb exec ./prog >/dev/null 2>&1) &
    pid=$!
    timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
    echo "$(($(now_ms) - t0)) $pid"
}
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

declare -A startup rss idle
for name in kazelo baseline; do
    program=$exe
    [[ $name == baseline ]] && program=$baseline
    total=0
    for ((i = 0; i < runs; i++)); do
        read -r ms pid <<<"$(start_timed "$program" "$work/$name")"
        total=$((total + ms))
        stop "$pid"
    done
    startup[$name]=$((total / runs))
    read -r ms pid <<<"$(start_timed "$program" "$work/$name")"
    sleep 2
    rss[$name]=$(rss_kib "$pid")
    before=$(ticks "$pid")
    sleep "$idle_seconds"
    after=$(ticks "$pid")
    # Clock ticks (1/100 s) over the idle time, as a percentage of one core.
    idle[$name]=$(awk -v t=$((after - before)) -v s="$idle_seconds" -v hz="$(getconf CLK_TCK)" \
        'BEGIN {printf "%.2f", 100 * t / hz / s}')
    stop "$pid"
done

# Click to text: Kazelo beside FeatherPad; time from the click until the editor's title shows
# the modified mark.
editor_start "$work/click.txt" >/dev/null
xdotool windowsize --sync "$EDITOR_WINDOW" 560 500 windowmove --sync "$EDITOR_WINDOW" 0 0
mkdir -p "$work/k"
printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/k/kazelo.ini"
kazelo_start "$exe" "$work/k"
click_total=0
for ((i = 0; i < runs; i++)); do
    editor_save >/dev/null
    target_editor
    read -r ox oy <<<"$(_kazelo_origin)"
    read -r left top width height <<<"$(awk '$1 == "BitBtn3" {print $2, $3, $4, $5}' "$work/k/widget-map")"
    xdotool mousemove --sync $((ox + left + width / 2)) $((oy + top + height / 2))
    t0=$(now_ms)
    xdotool click 1
    until xdotool getwindowname "$EDITOR_WINDOW" | grep -q '^\*'; do sleep 0.005; done
    click_total=$((click_total + $(now_ms) - t0))
done
click_ms=$((click_total / runs))
kazelo_close

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
printf '%-28s %12s %12s %8s\n' "measure" "kazelo" "baseline" "ratio"
printf '%-28s %12s %12s %8s\n' "start to visible window, ms" "${startup[kazelo]}" "${startup[baseline]}" \
    "$(ratio "${startup[kazelo]}" "${startup[baseline]}")"
printf '%-28s %12s %12s %8s\n' "RSS after start, KiB" "${rss[kazelo]}" "${rss[baseline]}" \
    "$(ratio "${rss[kazelo]}" "${rss[baseline]}")"
printf '%-28s %12s %12s %8s\n' "idle CPU over ${idle_seconds} s, %" "${idle[kazelo]}" "${idle[baseline]}" \
    "$(ratio "${idle[kazelo]}" "${idle[baseline]}")"
printf '%-28s %12s %12s %8s\n' "click to text in editor, ms" "$click_ms" "-" "-"
echo "(means of $runs runs; the click includes Kazelo's 100 ms key pause)"
