#!/usr/bin/env bash
# Kazelo's running costs beside a bare Qt palette of 720 buttons (bench/app_baseline.cpp) in the
# same run, on a virtual X display (Xvfb):
#  - start-up, under openbox: from the start of the process to its window being visible (the X
#    server's MapNotify of the window and of its frame) and to the first drawing into it
#    (DAMAGE); medians, min and max of BENCH_RUNS runs, the two programs taking turns, and the
#    ratio of the medians;
#  - resident memory one second after the first drawing;
#  - close: from the window manager's close (as `wmctrl -c`) to the process's exit, with the
#    settings file Kazelo wrote when it closed before;
#  - idle for BENCH_IDLE_SECONDS, with FeatherPad in front: under openbox (Kazelo's Watcher waits
#    for the window manager's events) and with no window manager (it waits for the focus's
#    events; the palette then runs its polling thread, --poll, the plain way to follow the
#    focus there): CPU per thread (/proc/PID/task/*/schedstat), wake-ups
#    per second (the times a thread was put on a CPU), the X requests and round trips per
#    minute of all the process's connections (as the X server recorded them), and the X
#    server's own CPU meanwhile, beside a stretch with neither program.
# The times come from kazelo_xprobe, which reads the X server's events; none is polled for.
# Usage: bench/app.sh [kazelo]       BENCH_RUNS (default 7), BENCH_IDLE_SECONDS (20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build}
exe=$(realpath "${1:-$build/app/kazelo}")
runs=${BENCH_RUNS:-7}
idle_seconds=${BENCH_IDLE_SECONDS:-20}
source "$root/tests/e2e/lib/x11.sh"
source "$root/bench/lib.sh"
bench_tools "$build"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "x%.2f", a / b; else print "-"}'; }

# Starts <name> from its folder under the ruler; sets PID, WINDOW and LAUNCH (its output).
launch() {
    local name=$1
    shift
    LAUNCH="$work/$name.launch"
    rm -f "$LAUNCH" # the last run's lines must not be taken for this one's
    (cd "$work/$name" && exec "$XPROBE" launch "./$name" "$@" >"$LAUNCH" 2>"$work/$name.log") &
    LAUNCHER=$!
    wait_line "$LAUNCH" '^(paint|timeout|exit)' 40 || true
    grep -q "^paint" "$LAUNCH" || {
        echo "$name did not show a window: $(tr "\n" " " <"$LAUNCH") $(tail -n3 "$work/$name.log")" >&2
        exit 1
    }
    PID=$(awk '$1 == "pid" {print $2}' "$LAUNCH")
    WINDOW=$(awk '$1 == "window" {print $2}' "$LAUNCH")
}
# Closes the program last launched as the window manager does; prints the time to its exit.
close_launched() {
    "$XPROBE" close "$WINDOW" | awk '$1 == "close" {print $2}'
    wait "$LAUNCHER" || true
}

prepare() {  # the programs in folders of their own, Kazelo's settings file beside it
    work="$X11_DIR/bench"
    mkdir -p "$work/kazelo" "$work/baseline"
    cp "$exe" "$work/kazelo/kazelo"
    cp "$BASELINE" "$work/baseline/baseline"
    export QT_QPA_PLATFORM=xcb
}

echo "Kazelo: $exe"
echo "start-up, memory and close under openbox ($runs runs each, taking turns):"
x11_start
prepare
# A first run of each fills the file cache, and Kazelo writes its settings file on closing.
for name in kazelo baseline; do
    launch "$name"
    close_launched >/dev/null
done
for ((i = 0; i < runs; i++)); do
    order=(kazelo baseline)
    ((i % 2 == 0)) || order=(baseline kazelo)
    for name in "${order[@]}"; do
        launch "$name"
        awk '$1 == "map" {print $2}' "$LAUNCH" >>"$work/$name.map"
        awk '$1 == "paint" {print $2}' "$LAUNCH" >>"$work/$name.paint"
        sleep 1
        [[ -r /proc/$PID/status ]] || {
            echo "$name ended by itself: $(tr '\n' ' ' <"$LAUNCH") $(tail -n3 "$work/$name.log")" >&2
            exit 1
        }
        awk '/^VmRSS/ {print $2 / 1024}' "/proc/$PID/status" >>"$work/$name.rss"
        close_launched >>"$work/$name.close"
        sleep 0.3
    done
done
row() {  # <what> <figure file suffix> <unit>
    local k b
    k=$(median <"$work/kazelo.$2")
    b=$(median <"$work/baseline.$2")
    printf '  %-28s %-8s kazelo %-45s\n' "$1" "$(ratio "$k" "$b")" "$(stats <"$work/kazelo.$2")"
    printf '  %-28s %-8s palette %s\n' "" "" "$(stats <"$work/baseline.$2")"
}
row "start to visible window, ms" map
row "start to first paint, ms" paint
row "RSS after start, MiB" rss
row "close to exit, ms" close
x11_stop

# --- idle ---------------------------------------------------------------------------------------

# Lines "tid comm run-ns timeslices" for every thread of a process.
threads() {
    local task
    for task in /proc/"$1"/task/*; do
        read -r run _ slices <"$task/schedstat" || continue
        echo "${task##*/} $(tr ' ' _ <"$task/comm") $run $slices"
    done
}
# CPU (% of a core) and wake-ups per second of each thread between two `threads` snapshots.
thread_use() {  # <before> <after>
    awk -v s="$idle_seconds" 'NR == FNR {run[$1] = $3; n[$1] = $4; next}
        {printf "%s %.3f %.1f\n", $2, ($3 - run[$1]) / 1e7 / s, ($4 - n[$1]) / s}' "$1" "$2"
}
xserver_ns() { threads "$X11_XVFB_PID" | awk '{s += $3} END {print s}'; }

# Measures one stretch of idle time; <name> "-" for none. Prints the figures' lines.
idle_run() {  # <label> <name> [program arguments]
    local label=$1 name=$2 x0 x1 count=""
    shift 2
    if [[ $name != - ]]; then
        launch "$name" "$@"
        x11_editor_focus
        sleep 2
        threads "$PID" >"$work/before"
    fi
    x0=$(xserver_ns)
    if [[ $name != - ]]; then
        count=$("$XPROBE" count "$idle_seconds" "$PID")
        threads "$PID" >"$work/after"
    else
        sleep "$idle_seconds"
    fi
    x1=$(xserver_ns)
    local xcpu
    xcpu=$(awk -v d=$((x1 - x0)) -v s="$idle_seconds" 'BEGIN {printf "%.3f", d / 1e7 / s}')
    if [[ $name == - ]]; then
        printf '  %-22s X server %s %%\n' "$label" "$xcpu"
        return
    fi
    thread_use "$work/before" "$work/after" >"$work/use"
    awk -v label="$label" -v x="$xcpu" -v s="$idle_seconds" -v count="$count" '
        {cpu += $2; wake += $3}
        END {
            split(count, c, " ")
            printf "  %-22s CPU %.3f %%  wake-ups %.1f/s  X requests %.0f/min  round trips %.0f/min  X server %s %%\n",
                label, cpu, wake, c[4] * 60 / s, c[6] * 60 / s, x
        }' "$work/use"
    awk '{printf "  %-24s thread %-16s CPU %.3f %%  wake-ups %.1f/s\n", "", $1, $2, $3}' "$work/use"
    local kinds
    kinds=$(sed -E 's/^.*replies [0-9]+ ?//' <<<"$count")
    [[ -z $kinds ]] || printf '  %-24s most requests: %s\n' "" "$kinds"
    close_launched >/dev/null
}

for wm in openbox none; do
    echo
    if [[ $wm == openbox ]]; then
        echo "idle over $idle_seconds s under openbox, FeatherPad in front:"
        x11_start
    else
        echo "idle over $idle_seconds s without a window manager (Kazelo's Watcher follows the focus's events), FeatherPad focused:"
        x11_start --no-wm
    fi
    prepare
    x11_editor_start "$work/idle.txt"
    launch kazelo # a settings file of its own, as above
    close_launched >/dev/null
    idle_run "neither" -
    idle_run "kazelo" kazelo
    if [[ $wm == openbox ]]; then
        idle_run "palette" baseline
    else
        idle_run "palette, polling" baseline --poll
    fi
    x11_stop
done
echo
echo "(wake-ups: the times a thread was put on a CPU; round trips: replies the X server sent)"
