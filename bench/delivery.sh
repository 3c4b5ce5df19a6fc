#!/usr/bin/env bash
# Figures of the delivery layer on a virtual X display with openbox and FeatherPad:
#  - delivery latency: from the start of a paste to the editor showing its document as
#    changed (the "*" in its title), median and spread of 20;
#  - the Watcher's CPU time while idle, per minute (its thread, from /proc).
# Prints figures only.
# Usage: bench/delivery.sh [path/to/kazelo_delivery_driver]   (IDLE_SECONDS=60 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver=${1:-$root/build/tests/delivery/e2e/kazelo_delivery_driver}
idle_seconds=${IDLE_SECONDS:-60}
runs=20
[[ -x $driver ]] || {
    echo "no driver at $driver (build the target kazelo_delivery_driver)" >&2
    exit 1
}

source "$root/scripts/e2e/desktop.sh"
source "$root/tests/e2e/delivery/driver_io.sh"
desktop_start
driver_start "$driver"
ask own
own=$ANSWER
ask pid
pid=$ANSWER
editor_start "$DESKTOP_DIR/bench.txt" >/dev/null
await_target "$EDITOR_WINDOW" 10

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; }

# One line of ASCII text per delivery; "*" (2a) marks the editor's document as changed.
times=()
for ((i = 0; i < runs; i++)); do
    editor_save
    activate "$own" # as the click on Kazelo's button does
    tell paste-wait "$(printf 'bench %02d\r\n' "$i" | od -An -v -tx1 | tr -d ' \n')" "$EDITOR_WINDOW" 2a 5000
    await "seen " 10 prefix
    times+=("$ANSWER")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "delivery latency (paste to text in FeatherPad, ms, $runs runs; includes the 100 ms key hold):"
echo "  median $median  min $(echo "$sorted" | head -n1)  max $(echo "$sorted" | tail -n1)"

# The Watcher's thread: utime + stime in clock ticks.
tid=""
for task in /proc/"$pid"/task/*; do
    if [[ $(cat "$task/comm") == Watcher ]]; then tid=${task##*/}; fi
done
[[ -n $tid ]] || {
    echo "no Watcher thread in process $pid" >&2
    exit 1
}
# Time on the CPU in nanoseconds, from schedstat (precise), else from stat's clock ticks.
cpu_ns() {
    if [[ -r $1/schedstat ]]; then
        awk '{print $1}' "$1/schedstat"
    else
        awk -v hz="$(getconf CLK_TCK)" '{printf "%.0f\n", ($14 + $15) * 1e9 / hz}' "$1/stat"
    fi
}
process_ns() {
    local task sum=0
    for task in /proc/"$pid"/task/*; do sum=$((sum + $(cpu_ns "$task"))); done
    echo "$sum"
}
activate "$EDITOR_WINDOW"
sleep 1
t0=$(cpu_ns "/proc/$pid/task/$tid")
p0=$(process_ns)
sleep "$idle_seconds"
t1=$(cpu_ns "/proc/$pid/task/$tid")
p1=$(process_ns)
awk -v t="$((t1 - t0))" -v p="$((p1 - p0))" -v s="$idle_seconds" 'BEGIN {
    printf "Watcher CPU while idle: %.2f ms per minute (its thread), %.2f ms per minute (whole driver process), measured over %d s\n",
        t / 1e6 * 60 / s, p / 1e6 * 60 / s, s
}'
driver_stop
